#pragma once
// Scripted input: a JSON list of timed entries, for headless runs and bots.
//
//   [
//     {"t": 0.2, "axis": "Horizontal", "value": -1},   hold an axis at a value (-1..1) until changed
//     {"t": 1.5, "press": "Fire1"},                     hold a named button ...
//     {"t": 2,   "release": "Fire1"},                   ... until released
//     {"t": 3,   "key": "Escape"},                      press a key for one frame
//     {"t": 4,   "click": "/Canvas/Play"},              tap a button
//     {"t": 5,   "pad": "plug"},                        plug a virtual gamepad in ("unplug": out)
//     {"t": 6,   "padPress": "a"},                      hold one of its buttons ...
//     {"t": 7,   "padRelease": "a"},                    ... until released
//     {"t": 8,   "padAxis": "rightx", "value": 0.5}     tilt a stick (-1..1) or pull a trigger (0..1)
//   ]
//
// "t" is in unscaled seconds since the run began; each entry fires on the first frame
// whose real time reaches it, entries due on the same frame in file order.
// Keys are named "Escape", "Return", "Space", "Tab", "Backspace", "A".."Z", "Alpha0".."Alpha9"
// (or "0".."9"), "F1".."F12", "UpArrow", "LeftShift", "LeftControl", "LeftAlt" and the like.
// A click names the button by scene path ("/Canvas/Play"), by the operation one of its
// bindings calls ("op:btn_resume"), or by that operation and the name of the object its
// binding passes ("op:btn_level:Level3"); a click that finds no button is an error line.
// Pad buttons and axes go by SDL's names ("a", "b", "x", "y", "back", "start", "leftshoulder",
// "leftstick", "dpup"…; "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger").
// The pad is SDL's own virtual one, read like any other, so it needs the window's gamepad
// support; without a window plugging it in is one warning line.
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
