#pragma once
// Tweens of an image on the world's Tweens: its colour's alpha and its fill amount.
#include "engine/anim/tweens.h"

namespace eng::ui {

class Image;

TweenHandle tweenAlpha(Image& target, float to, float seconds);
TweenHandle tweenFill(Image& target, float to, float seconds);

}  // namespace eng::ui
