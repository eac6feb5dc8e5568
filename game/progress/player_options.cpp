/*
 * Validates, reads, writes and applies the player's options, with one table giving the kind,
 * default and limits of each. Reads go through a typed getter that checks the key against the
 * table, then the stored value against its limits, and fall back to the default with a single
 * warning. Writes are checked first, then saved and announced through changed. beforeFrame pulls
 * the current values into audio and renderer, so those two need no change listener.
 */
#include "game/progress/player_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_service.h"

namespace rotline {

namespace {

using Kind = OptionSpec::Kind;

// The game's options. Sensitivities scale the look's own speeds; the field of view is
// the player camera's, in degrees; volumes run from silence to full; brightness is the
// gamma of the finished picture.
const std::vector<OptionSpec> kOptions = {
    {"opt.lookSensitivityX", Kind::Real, 1, 0.1, 4}, {"opt.lookSensitivityY", Kind::Real, 1, 0.1, 4},
    {"opt.aimSensitivity", Kind::Real, 1, 0.1, 4},   {"opt.invertY", Kind::Toggle, 0, 0, 1},
    {"opt.fieldOfView", Kind::Whole, 65, 50, 100},   {"opt.viewBob", Kind::Toggle, 1, 0, 1},
    {"opt.crosshair", Kind::Whole, 0, 0, 2},  // cross, dot, circle
    {"opt.volumeMaster", Kind::Real, 1, 0, 1},       {"opt.volumeMusic", Kind::Real, 1, 0, 1},
    {"opt.volumeEffects", Kind::Real, 1, 0, 1},      {"opt.volumeVoice", Kind::Real, 1, 0, 1},
    {"opt.graphics", Kind::Whole, 2, 0, 2},                                                                  // low, medium, high
    {"opt.renderScale", Kind::Whole, 100, 50, 100},  {"opt.frameCap", Kind::Whole, 60, 0, 60, {30, 60, 0}},  // 0: uncapped
    {"opt.showFps", Kind::Toggle, 0, 0, 1},          {"opt.brightness", Kind::Real, 1, 0.5, 1.8},
    {"opt.hitMarker", Kind::Toggle, 1, 0, 1},        {"opt.damageDirection", Kind::Toggle, 1, 0, 1},
    {"opt.lowHealthPulse", Kind::Toggle, 1, 0, 1},   {"opt.autoFire", Kind::Toggle, 0, 0, 1},
    {"opt.aimAssist", Kind::Toggle, 0, 0, 1},        {"opt.touchLayout.", Kind::Text},  // one layout for each shape of screen
};

constexpr std::string_view kPrefix = "opt.";

// %g drops trailing zeros, so 100 prints as "100" and 0.5 as "0.5".
std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string shown(const eng::store::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return shown(*d);
    // Stored text can be of any length, so the message quotes its first 32 characters at most.
    return "the text \"" + std::get<std::string>(v).substr(0, 32) + "\"";
}

std::string fallbackOf(const OptionSpec& spec) {
    return spec.kind == Kind::Text ? "\"" + std::string(spec.fallbackText) + "\"" : shown(spec.fallback);
}

// Why `value` is no value of the option, or empty when it is one.
std::string fault(const OptionSpec& spec, const eng::store::Value& value) {
    if (spec.kind == Kind::Text) return std::holds_alternative<std::string>(value) ? "" : "not text";
    double n = 0;
    // Integers and reals are both accepted, whatever the kind: a Real option stored as the integer
    // 1 is valid.
    if (const auto* i = std::get_if<std::int64_t>(&value)) n = static_cast<double>(*i);
    else if (const auto* d = std::get_if<double>(&value)) n = *d;
    else return "not a number";
    // NaN has to be caught here, because it compares false with both limits and would pass the
    // range test below.
    if (!std::isfinite(n)) return "not a number";
    if (spec.kind != Kind::Real && n != std::floor(n)) return "not a whole number";
    // A list of choices replaces the range test: a frame cap of 45 lies between 0 and 60 but
    // yields "not one of 30, 60, 0".
    if (!spec.choices.empty()) {
        if (std::find(spec.choices.begin(), spec.choices.end(), static_cast<int>(n)) != spec.choices.end()) return "";
        std::string listed;
        for (int c : spec.choices) listed += (listed.empty() ? "" : ", ") + std::to_string(c);
        return "not one of " + listed;
    }
    if (n < spec.min || n > spec.max) return "outside " + shown(spec.min) + " to " + shown(spec.max);
    return "";
}

// A key ending in a dot stands for a family of keys that share it as a prefix.
bool isFamily(const OptionSpec& spec) { return spec.key.ends_with('.'); }

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Toggle: return "a toggle";
        case Kind::Whole: return "a whole number";
        case Kind::Real: return "a number";
        case Kind::Text: return "text";
    }
    return "";
}

}  // namespace

eng::StoredSettings& PlayerOptions::settings() const { return world_.service<eng::Settings>().store(); }

PlayerOptions& PlayerOptions::current() { return eng::World::current().service<PlayerOptions>(); }

// A family matches keys that go on after its dot: "opt.touchLayout.wide" is found, the bare
// "opt.touchLayout." is not. Other keys must match exactly. The pointer refers into the constant
// table, so it stays valid.
const OptionSpec* PlayerOptions::spec(std::string_view key) {
    for (const OptionSpec& s : kOptions)
        if (isFamily(s) ? key.starts_with(s.key) && key.size() > s.key.size() : key == s.key) return &s;
    return nullptr;
}

// Reads each stored option and drops the result; the reads are made for the warnings they log
// about bad values.
void PlayerOptions::check() {
    for (const std::string& key : settings().keysWithPrefix(kPrefix)) {
        const OptionSpec* s = spec(key);
        if (!s) warnOnce(key, "is no option of this game; left as it is");
        else if (s->kind == Kind::Text) text(key);
        else number(*s, key);
    }
}

// An unknown key or a wrong kind is a mistake in the calling code and throws, while a bad stored
// value is merely warned about.
const OptionSpec& PlayerOptions::require(std::string_view key, Kind kind) const {
    const OptionSpec* s = spec(key);
    if (!s) throw std::invalid_argument("no option '" + std::string(key) + "'");
    if (s->kind != kind) throw std::invalid_argument("option '" + std::string(key) + "' is " + kindName(s->kind));
    return *s;
}

// Leaves a faulty stored value in place and returns the default instead, so reading does not alter
// the player's record.
double PlayerOptions::number(const OptionSpec& spec, std::string_view key) const {
    const eng::store::Value* stored = settings().find(key);
    if (!stored) return spec.fallback;
    if (const std::string why = fault(spec, *stored); !why.empty()) {
        warnOnce(key, "holds " + shown(*stored) + ", " + why + "; using the default " + fallbackOf(spec));
        return spec.fallback;
    }
    if (const auto* i = std::get_if<std::int64_t>(stored)) return static_cast<double>(*i);
    // Cannot throw: fault has already turned away text for the numeric kinds.
    return std::get<double>(*stored);
}

// The table limits toggles to whole numbers from 0 to 1, so the value compared is exactly 0 or 1.
bool PlayerOptions::flag(std::string_view key) const { return number(require(key, Kind::Toggle), key) != 0; }

int PlayerOptions::whole(std::string_view key) const { return static_cast<int>(number(require(key, Kind::Whole), key)); }

float PlayerOptions::real(std::string_view key) const { return static_cast<float>(number(require(key, Kind::Real), key)); }

// Text has no limits to check, so any stored string is returned as it is, an empty one included.
std::string PlayerOptions::text(std::string_view key) const {
    const OptionSpec& s = require(key, Kind::Text);
    const eng::store::Value* stored = settings().find(key);
    if (!stored) return std::string(s.fallbackText);
    if (const auto* t = std::get_if<std::string>(stored)) return *t;
    warnOnce(key, "holds " + shown(*stored) + ", not text; using the default " + fallbackOf(s));
    return std::string(s.fallbackText);
}

// Accepts the three numeric kinds alike, so value and set can handle an option without knowing
// which one it is.
const OptionSpec& PlayerOptions::requireNumber(std::string_view key) const {
    const OptionSpec* s = spec(key);
    if (!s) throw std::invalid_argument("no option '" + std::string(key) + "'");
    if (s->kind == Kind::Text) throw std::invalid_argument("option '" + std::string(key) + "' is text");
    return *s;
}

double PlayerOptions::value(std::string_view key) const { return number(requireNumber(key), key); }

// Levels of 2 and above keep the defaults of RenderQuality; the lower ones override some of its
// fields.
eng::RenderQuality PlayerOptions::preset(int graphics) {
    eng::RenderQuality q;
    // Low and medium see less far, and a fog at least thick enough to hide where the world ends.
    if (graphics <= 0) {
        q.shadows = false;
        q.particleShare = 0.35f;
        q.drawDistance = 45;
        q.fogAtLeast = 0.0385f;
    } else if (graphics == 1) {
        q.particleShare = 0.65f;
        q.drawDistance = 70;
        q.fogAtLeast = 0.0247f;
    }
    return q;
}

// Either service may be absent from the world, in which case its options are skipped.
void PlayerOptions::beforeFrame() {
    if (auto* audio = world_.findService<eng::Audio>()) {
        audio->setVolume(real("opt.volumeMaster"));
        audio->setChannelVolume(eng::AudioChannel::Music, real("opt.volumeMusic"));
        audio->setChannelVolume(eng::AudioChannel::Effects, real("opt.volumeEffects"));
        audio->setChannelVolume(eng::AudioChannel::Voice, real("opt.volumeVoice"));
    }
    if (auto* renderer = world_.findService<eng::Renderer>()) {
        eng::RenderQuality q = preset(whole("opt.graphics"));
        // Applied on top of the preset, which is rebuilt on each call. The option is a percentage:
        // 75 becomes 0.75.
        q.renderScale = static_cast<float>(whole("opt.renderScale")) / 100;
        q.gamma = real("opt.brightness");
        renderer->setQuality(q);
    }
}

// Returns false both for a refused value, which changes nothing, and for a failed save, after
// which the new value is still in the settings.
bool PlayerOptions::set(std::string_view key, double value) {
    const OptionSpec& s = requireNumber(key);
    // Checked as given, so that a whole option refuses 1.5 rather than rounding it.
    if (const std::string why = fault(s, eng::store::Value(value)); !why.empty()) {
        eng::logWarn("options: [" + std::string(key) + "] refused " + shown(value) + ", " + why);
        return false;
    }
    // Whole and toggle values have passed the whole-number test by now, so the rounding in the
    // other branch does not change them.
    if (s.kind == Kind::Real) settings().setFloat(std::string(key), static_cast<float>(value));
    else settings().setInt(std::string(key), static_cast<int>(std::llround(value)));
    return commit(key);
}

bool PlayerOptions::setText(std::string_view key, const std::string& value) {
    require(key, Kind::Text);
    settings().setString(std::string(key), value);
    return commit(key);
}

// Listeners are told even when the save fails, since the value in the settings has changed
// regardless.
bool PlayerOptions::commit(std::string_view key) {
    const bool saved = settings().save();
    // Forgetting the earlier warning lets a later bad value under this key be reported again.
    std::erase(warned_, key);
    changed.raise(std::string(key));
    return saved;
}

void PlayerOptions::resetToDefaults() {
    std::vector<std::string> reset;
    for (const OptionSpec& s : kOptions) {
        // Families are skipped, so saved touch layouts survive a reset; options without a stored
        // value already use their default and raise no change.
        if (isFamily(s) || !settings().hasKey(std::string(s.key))) continue;
        settings().deleteKey(std::string(s.key));
        reset.emplace_back(s.key);
    }
    // Saves once, after the last deletion and before the first event, so a listener that reads
    // several options finds the defaults in all that were reset.
    settings().save();
    for (const std::string& key : reset) {
        std::erase(warned_, key);
        changed.raise(key);
    }
}

// beforeFrame rereads options constantly, so without this list one bad volume would fill the log.
void PlayerOptions::warnOnce(std::string_view key, const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.emplace_back(key);
    eng::logWarn("options: [" + std::string(key) + "] " + what);
}

}  // namespace rotline
