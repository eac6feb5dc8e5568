#pragma once
// Scripted input: a JSON list of timed entries, for headless runs and bots.
//
//   [
//     {"t": 0.2, "axis": "Horizontal", "value": -1},   hold an axis at a value (-1..1) until changed
//     {"t": 1.5, "press": "Fire1"},                     hold a named button ...
//     {"t": 2,   "release": "Fire1"},                   ... until released
//     {"t": 3,   "key": "Escape"},                      press a key for one frame
//     {"t": 4,   "click": "/Canvas/Play"}               tap a button
//   ]
//
// "t" is in unscaled seconds since the run began; each entry fires on the first frame
// whose real time reaches it, entries due on the same frame in file order.
// Keys are named "Escape", "Return", "Space", "Tab", "Backspace", "A".."Z", "Alpha0".."Alpha9"
// (or "0".."9"), "F1".."F12", "UpArrow", "LeftShift", "LeftControl", "LeftAlt" and the like.
// A click names the button by scene path ("/Canvas/Play"), by the operation one of its
// bindings calls ("op:btn_resume"), or by that operation and the name of the object its
// binding passes ("op:btn_level:Level3"); a click that finds no button is an error line.
// A malformed file is refused as a whole, naming the entry (counted from 0) and the fault.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_source.h"

namespace eng {

// Null, with `error` set, when the text is not a valid script.
std::unique_ptr<InputSource> parseInputScript(std::string_view text, std::string& error);
std::unique_ptr<InputSource> loadInputScript(const std::filesystem::path& path, std::string& error);

}  // namespace eng
