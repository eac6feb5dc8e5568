/*
 * Queues initialisations and loads with a due time and delivers them from beforeFrame once real
 * time has reached it. A filled load puts its unit in loaded_; show spends that entry and builds
 * the ad's screen from UI components, and the screen calls finishShow when it ends. Listeners are
 * held as object references, not raw pointers, and looked up again whenever there is something to
 * tell them. screen_ keeps a second ad from opening while one is up.
 */
#include "engine/ads/local_ad_network.h"

#include "engine/ads/ad_screen.h"
#include "engine/core/layers.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// Gives null both when the object is gone and when it does not implement L, so each caller tests
// the result before using it.
template <class L>
L* alive(const Ref<Object>& listener) {
    return dynamic_cast<L*>(listener.get());
}

// The listener interfaces do not derive from Object, so the object behind one is found by a cast
// across the class hierarchy; this works because they have virtual methods.
template <class L>
Ref<Object> refTo(L* listener) {
    return listener ? Ref<Object>(dynamic_cast<Object*>(listener)) : Ref<Object>();
}

SceneObject& uiChild(SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
    SceneObject& o = World::current().createObject(name, &parent.transform());
    o.layer = parent.layer;
    auto& rect = o.addComponent<ui::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

ui::Text& label(SceneObject& o, std::string text, int size) {
    auto& t = o.addComponent<ui::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = {0.96f, 0.93f, 0.86f, 1};
    return t;
}

// The click is bound by name, so op has to match an operation that AdScreen::describe registers.
void button(SceneObject& parent, const char* name, const char* caption, AdScreen& screen, const char* op, bool interactable) {
    SceneObject& o = uiChild(parent, name, {0, -220}, {300, 76});
    o.addComponent<ui::Image>().color = {0.47f, 0.07f, 0.05f, 0.95f};
    auto& b = o.addComponent<ui::Button>();
    b.interactable = interactable;
    b.onClick.push_back({Ref<Object>(&screen), op, {}});
    label(uiChild(o, "Label", {0, 0}, {300, 76}), caption, 32);
}

}  // namespace

AdNetwork& adNetwork() { return World::current().service<LocalAdNetwork>(); }

void LocalAdNetwork::initialize(const std::string&, bool, bool, AdInitializationListener* listener) {
    pending_.push_back({world_.clock().realTime() + kFillSeconds, "", refTo(listener), true});
}

void LocalAdNetwork::load(const std::string& unit, AdLoadListener* listener) {
    pending_.push_back({world_.clock().realTime() + kFillSeconds, unit, refTo(listener), false});
}

void LocalAdNetwork::show(const std::string& unit, AdShowListener* listener) {
    Ref<Object> who = refTo(listener);
    // A refusal reaches the listener before show returns, so a caller must be ready for
    // onShowFailure in the middle of its own call.
    auto fail = [&](AdShowError error, const std::string& message) {
        if (auto* l = alive<AdShowListener>(who)) l->onShowFailure(unit, error, message);
    };
    if (!initialized_) return fail(AdShowError::NotInitialized, "the network is not initialised");
    if (!isLoaded(unit)) return fail(AdShowError::NotReady, "no ad loaded for " + unit);
    if (isShowing()) return fail(AdShowError::InternalError, "another ad is on screen");
    // Spent before the fail-show check, so whether the ad plays or fails, the unit needs a new
    // load before its next show.
    loaded_.erase(unit);
    if (mode_ == AdMode::FailShow) return fail(AdShowError::VideoPlayerError, "the video player failed (fail-show)");
    openScreen(unit, listener != nullptr, who);
    if (auto* l = alive<AdShowListener>(who)) l->onShowStart(unit);
}

void LocalAdNetwork::beforeFrame() {
    double now = world_.clock().realTime();
    std::vector<Pending> due;
    // Due entries are moved out before any is delivered, because a listener may call load again
    // and so grow pending_ while results are going out. A load made at 10.0 s is due at 10.5 and
    // goes out in the first frame at or after that time.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (const Pending& p : due) p.initialization ? deliverInitialization(p) : deliverLoad(p);
}

void LocalAdNetwork::deliverInitialization(const Pending& p) {
    initialized_ = true;
    if (auto* l = alive<AdInitializationListener>(p.listener)) l->onInitializationComplete();
}

void LocalAdNetwork::deliverLoad(const Pending& p) {
    auto* l = alive<AdLoadListener>(p.listener);
    // The mode is read when the load falls due, so a change made while it was pending still
    // applies to it.
    if (mode_ == AdMode::NoFill) {
        if (l) l->onAdFailedToLoad(p.unit, AdLoadError::NoFill, "no ad to fill " + p.unit + " (nofill)");
        return;
    }
    // Recorded before the listener is called, so onAdLoaded may show the unit straight away. As
    // loaded_ is a set, two loads of one unit before a show still give a single fill.
    loaded_.insert(p.unit);
    if (l) l->onAdLoaded(p.unit);
}

void LocalAdNetwork::finishShow(const std::string& unit, AdShowCompletionState state, const Ref<Object>& listener) {
    if (auto* l = alive<AdShowListener>(listener)) l->onShowComplete(unit, state);
}

// Rewarded when someone listens for the result: the game's interstitials are shown without one.
void LocalAdNetwork::openScreen(const std::string& unit, bool rewarded, const Ref<Object>& listener) {
    SceneObject& root = world_.createObject("AdScreen");
    root.layer = layerIndex("UI");
    root.addComponent<ui::Canvas>().sortOrder = 1000;
    auto& rect = root.addComponent<ui::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    root.addComponent<ui::Image>().color = {0.03f, 0.03f, 0.04f, 1};  // a full-screen ad hides the game
    auto& screen = root.addComponent<AdScreen>();
    screen.unit = unit;
    screen.rewarded = rewarded;
    screen.skipped = rewarded && mode_ == AdMode::Skip;
    // Skip mode shortens rewarded ads alone: they get 1 s instead of 5, while an interstitial
    // keeps its 3 s in every mode.
    screen.remaining = screen.skipped ? kSkipSeconds : rewarded ? kRewardedSeconds : kInterstitialSeconds;
    screen.listener = listener;
    label(uiChild(root, "Title", {0, 120}, {900, 80}), rewarded ? "Rewarded video" : "Advertisement", 56);
    label(uiChild(root, "Countdown", {0, 0}, {900, 60}), "", 32);
    // Skip can be pressed from the start. Close starts disabled, and AdScreen::onFrame finds it by
    // this name to enable it, so the names here and there must agree.
    if (rewarded) button(root, "Skip", "SKIP", screen, "btn_skip", true);
    else button(root, "Close", "CLOSE", screen, "btn_close", false);
    world_.keepAcrossLoads(root);
    world_.bringToFront(root);
    screen_ = Ref<AdScreen>(&screen);
}

void registerAdsComponents(Registry& registry) { registry.add<AdScreen>("AdScreen"); }

}  // namespace eng
