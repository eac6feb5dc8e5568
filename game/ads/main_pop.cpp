#include "game/ads/main_pop.h"

#include <optional>

#include "engine/app/open_link.h"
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

// A failed or unreadable feed is asked for again at once; the per-frame check keeps
// that to one request a frame.
eng::Sequence MainPop::feedDownload() {
    std::optional<root> feed;
    while (!feed) {
        auto d = downloader().get(feedUrl, eng::DownloadLimits::feed());
        co_await downloaded(*d);
        feed = readDownloadedFeed(*d);
    }
    tempList = std::move(*feed);
    startSequence(picturePass(tempList.pops));
}

eng::Sequence MainPop::picturePass(std::vector<PopUp> pops) {
    for (const PopUp& entry : pops) {
        if (!entry.Active || !FindBunlde(entry.Bundles)) continue;
        auto picture = downloader().getPicture(entry.Image, eng::DownloadLimits::picture());
        co_await downloaded(*picture);
        if (!picture->picture().error.empty()) continue;
        tex = "promo:" + std::to_string(AllPopUps.size());
        eng::TextureLibrary::instance().put(tex, picture->picture().pixels);
        AllPopUps.push_back(tex);
        Link.push_back(entry.PlayStoreLink);
    }
    if (!AllPopUps.empty()) completed = true;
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
