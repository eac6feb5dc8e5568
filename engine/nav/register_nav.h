#pragma once
namespace eng {
class Registry;
void registerNavComponents(Registry& registry);
}  // namespace eng
