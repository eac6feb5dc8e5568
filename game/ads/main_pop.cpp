#include "game/ads/main_pop.h"

#include <algorithm>
#include <optional>

#include "engine/app/open_link.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/downloader.h"
#include "engine/net/json_records.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"

namespace rotline {
namespace {

eng::Downloader& downloader() { return eng::World::current().service<eng::Downloader>(); }

// The wait holds a plain pointer: GCC 12 can destroy a temporary of a co_await
// expression twice, which would drop a captured shared_ptr's count twice.
eng::detail::Suspend downloaded(const eng::Download& d) {
    return eng::until([&d] { return d.done(); });
}

std::optional<root> readDownloadedFeed(const eng::Download& d) {
    if (!d.error().empty()) return std::nullopt;
    try {
        return readFeed(d.body());
    } catch (const eng::JsonRecordError&) {
        return std::nullopt;
    }
}

}  // namespace

eng::Ref<MainPop> MainPop::Instance;
std::string MainPop::feedUrl;

void MainPop::onCreate() {
    Instance = eng::Ref<MainPop>(this);
    completed = false;
    if (!feedUrl.empty()) startSequence(feedDownload());
    eng::World::current().keepAcrossLoads(object());
}

void MainPop::onStart() { i = 0; }

// A failed or unreadable feed is asked for again after a pause that doubles from 5 s to
// 5 minutes: asking at once, every frame, would hammer the server and an offline phone's radio.
eng::Sequence MainPop::feedDownload() {
    std::optional<root> feed;
    for (float pause = kFirstRetrySeconds;; pause = std::min(2 * pause, kLongestRetrySeconds)) {
        auto d = downloader().get(feedUrl, eng::DownloadLimits::feed());
        co_await downloaded(*d);
        feed = readDownloadedFeed(*d);
        if (feed) break;
        co_await eng::waitReal(pause);
    }
    tempList = std::move(*feed);
    startSequence(picturePass(tempList.pops));
}

// A hostile feed may list hundreds of huge pictures: each is shrunk to the largest size
// the menu shows it at, and the pass stops at kMaxPictures or kMaxPictureBytes in all.
eng::Sequence MainPop::picturePass(std::vector<PopUp> pops) {
    eng::DownloadLimits limits = eng::DownloadLimits::picture();
    limits.pictureWidth = kPictureWidth;
    limits.pictureHeight = kPictureHeight;
    for (std::size_t n = 0; n < pops.size(); ++n) {
        const PopUp& entry = pops[n];
        if (!entry.Active || !FindBunlde(entry.Bundles)) continue;
        if (AllPopUps.size() >= kMaxPictures) {
            logCap(pops.size() - n);
            break;
        }
        auto picture = downloader().getPicture(entry.Image, limits);
        co_await downloaded(*picture);
        if (!picture->picture().error.empty()) continue;
        const eng::Pixels& pixels = picture->picture().pixels;
        if (pictureBytes_ + pixels.rgba.size() > kMaxPictureBytes) {
            logCap(pops.size() - n);
            break;
        }
        pictureBytes_ += pixels.rgba.size();
        tex = "promo:" + std::to_string(AllPopUps.size());
        eng::TextureLibrary::current().put(tex, pixels);
        AllPopUps.push_back(tex);
        Link.push_back(entry.PlayStoreLink);
    }
    if (!AllPopUps.empty()) completed = true;
}

void MainPop::logCap(std::size_t leftOut) {
    eng::logWarn("promo: [" + feedUrl + "] the menu keeps at most " + std::to_string(kMaxPictures) + " pictures and " +
                 std::to_string(kMaxPictureBytes >> 20) + " MiB of them; " + std::to_string(leftOut) + " entries left out");
}

// One step every 5 s of real time, so a paused game (time scale 0) still rotates.
eng::Sequence MainPop::StartPopUp(eng::Ref<eng::ui::Image> PopImage) {
    while (eng::ui::Image* image = PopImage.get()) {
        if (i < 0 || static_cast<std::size_t>(i) >= AllPopUps.size()) {
            image->color.a = 0;
            startSequence(feedDownload());
            co_return;
        }
        if (auto* button = image->getComponent<eng::ui::Button>())
            button->onClick = {eng::ui::Binding{eng::Ref<eng::Object>(this), "TapPopUp", {}}};
        image->color.a = 1;
        image->sprite = AllPopUps[static_cast<std::size_t>(i)];
        i = (i + 1) % static_cast<int>(AllPopUps.size());
        co_await eng::waitReal(5);
    }
}

void MainPop::TapPopUp() { OpenLink(i); }

void MainPop::OpenLink(int index) {
    if (Link.empty()) return;
    std::size_t shown = index >= 1 ? static_cast<std::size_t>(index - 1) : Link.size() - 1;
    eng::openLink(Link.at(shown));
}

bool MainPop::FindBunlde(const std::vector<Bundle>& list) {
    for (const Bundle& b : list)
        if (b.BundleName == kApplicationId) return true;
    return false;
}

}  // namespace rotline
