/*
 * Declares the hook that adds the audio components to a registry.
 */
#pragma once
namespace eng {
class Registry;
void registerAudioComponents(Registry& registry);
}  // namespace eng
