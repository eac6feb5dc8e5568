#pragma once

namespace rotline {

// Smooth two-dimensional gradient noise, about 0.5 on average and mostly within 0 … 1;
// whole-number points read 0.5.
float perlinNoise(float x, float y);

}  // namespace rotline
