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
};

}  // namespace rotline
