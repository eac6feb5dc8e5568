#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/image.h"
#include "game/ads/pop_records.h"

namespace rotline {

// The cross-promotion feed: downloads the feed and its pictures once per process, then
// rotates them on the menu's pop-up picture every 5 s of real time.
class MainPop : public eng::Component {
public:
    static constexpr const char* kDefaultFeed = "http://promo.brantlowgames.com/adn_brw/Brw02540254";
    static constexpr const char* kApplicationId = "com.brantlowgames.rotline";
    static constexpr float kFirstRetrySeconds = 5;
    static constexpr float kLongestRetrySeconds = 300;
    // The menu's picture is 400 x 300 at 1280 x 720: three times that fills a 4K screen.
    static constexpr int kPictureWidth = 1200;
    static constexpr int kPictureHeight = 900;
    static constexpr std::size_t kMaxPictures = 16;
    static constexpr std::size_t kMaxPictureBytes = 32u << 20;

    std::vector<std::string> AllPopUps;  // texture names of the decoded pictures
    std::vector<std::string> Link;
    std::string tex;
    static eng::Ref<MainPop> Instance;
    root tempList;
    bool completed = false;
    int i = 0;

    // The feed address, set by the application (--promo-feed, kDefaultFeed unless given);
    // empty, as in tests that do not serve one, means no feed is fetched.
    static std::string feedUrl;

    void onCreate() override;
    void onStart() override;

    eng::Sequence StartPopUp(eng::Ref<eng::ui::Image> PopImage);
    void OpenLink(int i);
    void TapPopUp();  // the pop-up button: the link of the picture on display
    static bool FindBunlde(const std::vector<Bundle>& list);

    static void describe(eng::Describe<MainPop>& d) {
        d.field("AllPopUps", &MainPop::AllPopUps)
            .field("Link", &MainPop::Link)
            .field("tex", &MainPop::tex)
            .field("completed", &MainPop::completed)
            .field("i", &MainPop::i)
            .op("OpenLink", &MainPop::OpenLink)
            .op("TapPopUp", &MainPop::TapPopUp);
    }

private:
    eng::Sequence feedDownload();
    eng::Sequence picturePass(std::vector<PopUp> pops);
    void logCap(std::size_t leftOut);

    std::size_t pictureBytes_ = 0;  // decoded bytes of AllPopUps
};

}  // namespace rotline
