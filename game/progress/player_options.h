#pragma once
// The options a player sets on the settings page, kept in the settings file beside the
// progress record under keys of their own ("opt.…"). Each change is written at once, in
// one transaction, so it survives a crash a moment later. A stored value that is out of
// range, of the wrong type or under a key no option has reads as that option's default,
// with one warning line naming it; the file itself is left alone.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/render/world_frame.h"
#include "engine/store/stored_settings.h"

namespace rotline {

struct OptionSpec {
    enum class Kind { Toggle, Whole, Real, Text };
    std::string_view key;  // a key ending in '.' declares a family: every key that begins with it
    Kind kind;
    double fallback = 0;  // Toggle 0 or 1; Whole and Real within [min, max]
    double min = 0;
    double max = 0;
    std::vector<int> choices = {};  // Whole: when given, the only values allowed
    std::string_view fallbackText = "";
};

class PlayerOptions : public eng::Service {
public:
    explicit PlayerOptions(eng::World& world) : world_(world) {}
    static PlayerOptions& current();

    // The declared option that `key` names (exactly, or through a family), or null.
    static const OptionSpec* spec(std::string_view key);

    // Reads every stored option once, so each bad one is said at start.
    void check();

    // Asking for an undeclared key, or with the getter of another kind, throws.
    bool flag(std::string_view key) const;
    int whole(std::string_view key) const;
    float real(std::string_view key) const;
    std::string text(std::string_view key) const;
    // A toggle, whole or real option as a number (for the settings page's controls).
    double value(std::string_view key) const;

    // Writes and commits at once, then raises `changed`. A value the option does not
    // allow is refused with one warning line (false).
    bool set(std::string_view key, double value);
    bool setText(std::string_view key, const std::string& value);
    // Every exact option back to its default, in one transaction; families (layouts) are kept.
    void resetToDefaults();

    // Raised with the key after every change, and for each key a reset touched.
    eng::Event<const std::string&> changed;

    // The options that belong to the engine as a whole (volumes, the picture) reach it
    // before every frame; the game's components read theirs as they need them.
    void beforeFrame() override;
    // What a graphics preset (0 low, 1 medium, 2 high) asks of the renderer, at full scale.
    static eng::RenderQuality preset(int graphics);

private:
    const OptionSpec& require(std::string_view key, OptionSpec::Kind kind) const;
    const OptionSpec& requireNumber(std::string_view key) const;  // a toggle, whole or real one
    double number(const OptionSpec& spec, std::string_view key) const;
    void warnOnce(std::string_view key, const std::string& what) const;
    bool commit(std::string_view key);
    eng::StoredSettings& settings() const;

    eng::World& world_;
    mutable std::vector<std::string> warned_;
};

}  // namespace rotline
