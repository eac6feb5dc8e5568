/*
 * Turns a JSON list into an input source that replays it. Every element is checked and translated
 * into an Entry before playback starts, so key and pad names are resolved once and a bad one is
 * reported at load. During playback a due entry changes lasting state in the held input or the
 * virtual pad, or, for a click, writes into the frame's own state; the held input is then sampled
 * into that same state. Faults travel up as strings, empty meaning none, and gain the entry's
 * index and then the file's path on the way.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/manual_input.h"
#include "engine/input/virtual_gamepad.h"

namespace eng {

namespace {

// Real time is summed frame by frame; an entry due this frame must not slip to the next.
constexpr double kSlack = 1e-6;

// A new action needs a row in the table below, which supplies the JSON field name readEntry
// matches, and a case in ScriptedInput::fire.
enum class Action { Press, Release, Axis, Key, Click, Pad, PadPress, PadRelease, PadAxis };
constexpr std::array<std::pair<Action, const char*>, 9> kActions{{{Action::Press, "press"},
                                                                  {Action::Release, "release"},
                                                                  {Action::Axis, "axis"},
                                                                  {Action::Key, "key"},
                                                                  {Action::Click, "click"},
                                                                  {Action::Pad, "pad"},
                                                                  {Action::PadPress, "padPress"},
                                                                  {Action::PadRelease, "padRelease"},
                                                                  {Action::PadAxis, "padAxis"}}};

// "press, release, …": for the faults that name every action.
std::string actionList() {
    std::string list;
    for (const auto& [action, name] : kActions) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Which fields count depends on the action: readEntry always sets t, action and name, and the
// others keep their defaults unless the action uses them.
struct Entry {
    double t = 0;
    Action action = Action::Press;
    std::string name;  // button, axis or click target
    float value = 0;
    Key key = Key::Space;
    SDL_GameControllerButton padButton = SDL_CONTROLLER_BUTTON_INVALID;
    SDL_GameControllerAxis padAxis = SDL_CONTROLLER_AXIS_INVALID;
    // An entry's time stays in the past for the rest of the run, so without this flag it would
    // fire again every frame.
    bool fired = false;
};

class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    void sample(InputState& state, double realTime) override {
        // Walks the whole list instead of stopping at the first future entry, because nothing
        // sorts it by time. With t = 5 listed before t = 2, the second normally fires first, but a
        // single frame that passes both fires them in list order.
        for (Entry& e : entries_) {
            if (e.fired || e.t > realTime + kSlack) continue;
            e.fired = true;
            fire(e, state);
        }
        // Sampled after the loop, so that what an entry has just pressed or set counts in this
        // frame and not the next.
        held_.sample(state, realTime);
    }

private:
    void fire(const Entry& e, InputState& state) {
        switch (e.action) {
            case Action::Press: held_.hold(e.name); break;
            case Action::Release: held_.release(e.name); break;
            case Action::Axis: held_.setAxis(e.name, e.value); break;
            case Action::Key: held_.tapKey(e.key); break;
            // Goes straight into the frame's state, which starts empty each time, so the tap is
            // reported once and needs no release.
            case Action::Click: state.taps.push_back(e.name); break;
            // readPadName let only "plug" and "unplug" through, so whatever is not "plug" means
            // out.
            case Action::Pad: plugPad(e.name == "plug"); break;
            case Action::PadPress:
            case Action::PadRelease: pad_.setButton(e.padButton, e.action == Action::PadPress); break;
            case Action::PadAxis: pad_.setAxis(e.padAxis, e.value); break;
        }
    }

    // A failed plug-in is only logged: the script carries on, and the entry, already marked as
    // fired, is not tried again.
    void plugPad(bool in) {
        std::string problem;
        if (!in) pad_.unplug();
        else if (!pad_.plugIn(problem)) logWarn("input script: no gamepad plugged in: " + problem);
    }

    std::vector<Entry> entries_;
    ManualInput held_;
    VirtualGamepad pad_;
};

// What an entry of the pad names, or a fault.
std::string readPadName(Entry& e) {
    switch (e.action) {
        case Action::Pad: return e.name == "plug" || e.name == "unplug" ? "" : "\"pad\" must be \"plug\" or \"unplug\"";
        case Action::PadPress:
        case Action::PadRelease:
            e.padButton = SDL_GameControllerGetButtonFromString(e.name.c_str());
            return e.padButton == SDL_CONTROLLER_BUTTON_INVALID ? "unknown pad button \"" + e.name + "\"" : "";
        case Action::PadAxis:
            e.padAxis = SDL_GameControllerGetAxisFromString(e.name.c_str());
            return e.padAxis == SDL_CONTROLLER_AXIS_INVALID ? "unknown pad axis \"" + e.name + "\"" : "";
        // Other actions have no pad name to resolve, which lets readEntry call this for every
        // entry.
        default: return "";
    }
}

// The fault in one entry, or "".
std::string readEntry(const nlohmann::json& j, Entry& e) {
    if (!j.is_object()) return "expected an object";
    // Points into j, which outlives the call; still null after the loop when the entry names no
    // action.
    const nlohmann::json* action = nullptr;
    std::string actionName;
    for (const auto& [key, value] : j.items()) {
        auto known = std::find_if(kActions.begin(), kActions.end(), [&name = key](auto& a) { return name == a.second; });
        if (known != kActions.end()) {
            if (action) return "has more than one of " + actionList();
            action = &value;
            actionName = key;
            e.action = known->first;
        } else if (key != "t" && key != "value") {
            // Refusing stray fields turns a misspelling such as "vale" into a fault instead of a
            // silently ignored setting.
            return "unknown field \"" + key + "\"";
        }
    }
    // contains comes first because indexing a const JSON object with a missing key is not allowed.
    if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0)
        return "\"t\" must be a number of seconds, 0 or more";
    e.t = j["t"].get<double>();
    if (!action) return "needs one of " + actionList();
    if (!action->is_string() || action->get<std::string>().empty()) return "\"" + actionName + "\" must be a name";
    e.name = action->get<std::string>();

    const bool axis = e.action == Action::Axis || e.action == Action::PadAxis;
    // Catches both mistakes in one comparison: an axis without a value, and a value on an action
    // that takes none.
    if (j.contains("value") != axis)
        return axis ? "an axis needs a \"value\"" : "\"value\" only goes with \"axis\" or \"padAxis\"";
    if (axis) {
        const nlohmann::json& v = j["value"];
        if (!v.is_number() || v.get<double>() < -1 || v.get<double>() > 1) return "\"value\" must be a number from -1 to 1";
        e.value = v.get<float>();
    }
    if (e.action == Action::Key) {
        auto key = keyFromName(e.name);
        if (!key) return "unknown key \"" + e.name + "\"";
        e.key = *key;
    }
    if (std::string fault = readPadName(e); !fault.empty()) return fault;
    // Refuses "op:" (size 3) and "op::Level3" (a colon at index 3), where the operation name is
    // empty; "op:btn_level:Level3" passes.
    if (e.action == Action::Click && e.name.starts_with("op:") && (e.name.size() == 3 || e.name[3] == ':'))
        return "\"click\" needs an operation name after \"op:\"";
    return "";
}

}  // namespace

std::unique_ptr<InputSource> parseInputScript(std::string_view text, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    if (!j.is_array()) {
        error = "expected a list of entries";
        return nullptr;
    }
    // Sized up front so that entries[i] matches j[i]; an empty list is valid and gives a source
    // with nothing to fire.
    std::vector<Entry> entries(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (std::string fault = readEntry(j[i], entries[i]); !fault.empty()) {
            error = "entry " + std::to_string(i) + ": " + fault;
            return nullptr;
        }
    }
    return std::make_unique<ScriptedInput>(std::move(entries));
}

std::unique_ptr<InputSource> loadInputScript(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return nullptr;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto script = parseInputScript(text, error);
    // Puts the path before the parser's own message, giving for example: demo.json: entry 2:
    // unknown key "Foo".
    if (!script) error = path.string() + ": " + error;
    return script;
}

}  // namespace eng
