#pragma once
// Taps on buttons by name, for scripted input now and the pointer later.
#include <string>

namespace eng {
class World;
}

namespace eng::ui {

// Clicks the Button chosen by `target`:
//   "/Canvas/Play"  the Button on the object at that scene path;
//   "op:NAME"       the first active, interactable Button (active scene first, then
//                   depth first) with a binding whose op is NAME;
//   "op:NAME:OBJ"   the same, whose binding's argument is an object named OBJ.
// False, with one error line naming the target, when nothing matches or the button
// cannot be clicked.
bool tapButton(World& world, const std::string& target);
// Whether tapButton would click something now; says nothing either way.
bool canTap(const World& world, const std::string& target);

}  // namespace eng::ui
