#pragma once
#include <string>
#include <vector>

namespace eng {

// Mono PCM, -1..1, as synthesised from a shipped recipe.
struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double length() const { return static_cast<double>(samples.size()) / sampleRate; }
};

}  // namespace eng
