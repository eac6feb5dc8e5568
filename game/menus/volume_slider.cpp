/*
 * Copies the audio volume into the slider on enabling, and limits values coming back to 0 to 1
 * before setting them.
 */
#include "game/menus/volume_slider.h"

#include "engine/audio/audio.h"
#include "engine/ui/slider.h"

namespace rotline {

void VolumeSlider::onEnable() {
    if (auto* slider = getComponent<eng::ui::Slider>()) slider->setValue(eng::Audio::current().volume());
}

void VolumeSlider::SetVolume(float volume) { eng::Audio::current().setVolume(eng::clamp01(volume)); }

}  // namespace rotline
