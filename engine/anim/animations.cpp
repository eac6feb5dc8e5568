/*
 * Steps the enabled animated components once a frame with the world clock's delta time. Components
 * join and leave the list through their enable and disable hooks, even in the middle of a step.
 */
#include <cstdio>
#include "engine/anim/animations.h"

#include <algorithm>

#include "engine/anim/clip.h"
#include "engine/core/detail_focus.h"
#include "engine/core/scene_object.h"

namespace eng {

void AnimatedComponent::onEnable() { object().world()->service<Animations>().add(*this); }

void AnimatedComponent::onDisable() { object().world()->service<Animations>().remove(*this); }

void AnimatedComponent::fireEvent(const ClipEvent& event) const { object().sendMessage(event.op, event.arg, Receiver::Required); }

void Animations::remove(AnimatedComponent& c) {
    auto it = std::find(live_.begin(), live_.end(), &c);
    if (it == live_.end()) return;
    // Erasing during the step would shift later components under the running index, so the slot is
    // only emptied and beforeFrame sweeps it out after the loop.
    if (stepping_) *it = nullptr;
    else live_.erase(it);
}

void Animations::beforeFrame() {
    const float dt = world_.clock().deltaTime();
    const DetailFocus& focus = world_.service<DetailFocus>();
    ++frame_;
    stepping_ = true;
    // Components enabled by an event join from the next frame.
    for (std::size_t i = 0, n = live_.size(); i < n; ++i)
        if (AnimatedComponent* c = live_[i]) c->animate(dt, !c->poseMayWait() || focus.due(c->transform().position(), frame_, i));
    stepping_ = false;
    std::erase(live_, nullptr);
}

}  // namespace eng
