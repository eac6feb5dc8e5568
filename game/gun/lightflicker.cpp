/*
 * Each frame turns noise, sampled at a row drawn once at start and at the current time, into the
 * light's intensity.
 */
#include "game/gun/lightflicker.h"

#include "engine/core/random.h"
#include "game/gun/perlin_noise.h"

namespace rotline {

void Lightflicker::onStart() { randomintensity = eng::Random::current().range(0.0f, 6.0f); }

void Lightflicker::onFrame() {
    mylight = getComponent<eng::Light>();
    float noise = perlinNoise(randomintensity, static_cast<float>(eng::Time::time()));
    // With the default limits, noise of 0.5 gives 0.5 + 2 * 0.5 = 1.5; the clamp keeps stray noise
    // within the limits.
    mylight->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * eng::clamp01(noise);
}

}  // namespace rotline
