#pragma once
// Sound recipes (content/sounds/NAME.json): layers of simple waves and noise, each with
// its pitch glide, envelope, filters and repeats, mixed and brought to a fixed peak.
//
//   { "length": 0.4, "layers": [
//       { "wave": "noise", "gain": 1, "decay": 0.25, "lowpass": 3000 },
//       { "wave": "sine", "freq": [140, 45], "gain": 0.7, "decay": 0.2, "at": 0.005 } ] }
//
// Layer keys: wave (sine, square, saw, triangle, noise), freq (Hz, or [from, to] glided
// over the layer), gain, at and duration (seconds), every (repeat period), vary (0..1:
// each repeat's gain and pitch drift by up to that share), attack, decay (seconds to
// fall to -60 dB; without it the layer holds), lowpass and highpass (Hz), tremolo and
// vibrato ({"rate": Hz, "depth": share or semitones}). Recipe keys: length, peak, layers.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_clip.h"

namespace eng {

// Null, with "FILE: /json/pointer: message" lines in `errors`, when the recipe is not valid.
std::shared_ptr<const SoundClip> synthesize(const nlohmann::json& recipe, const std::string& name, const std::string& file,
                                            std::vector<std::string>& errors);

}  // namespace eng
