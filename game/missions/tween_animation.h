#pragma once
#include "engine/anim/ease.h"
#include "engine/core/describe.h"

namespace rotline {

enum class TweenProperty { Scale, Alpha };

}  // namespace rotline

template <>
struct eng::EnumNames<rotline::TweenProperty> {
    static constexpr std::pair<rotline::TweenProperty, const char*> values[] = {{rotline::TweenProperty::Scale, "Scale"},
                                                                                {rotline::TweenProperty::Alpha, "Alpha"}};
};

namespace rotline {

// A tween set up on the scene object: the uniform scale of its object or the alpha of
// its image, from `from` to `to`, and back again `pulses` times when it pulses. `play`
// runs it once (a second `play` leaves it be); `restart` runs it again from the start.
class TweenAnimation : public eng::Component {
public:
    TweenProperty property = TweenProperty::Scale;
    float from = 1;
    float to = 1;
    float duration = 0.3f;
    float delay = 0;
    eng::Ease ease = eng::Ease::OutSine;
    int pulses = 0;
    bool playOnEnable = false;

    void play();
    void restart();
    bool played() const { return played_; }

    void onEnable() override;

    static void describe(eng::Describe<TweenAnimation>& d) {
        d.field("property", &TweenAnimation::property)
            .field("from", &TweenAnimation::from)
            .field("to", &TweenAnimation::to)
            .field("duration", &TweenAnimation::duration)
            .field("delay", &TweenAnimation::delay)
            .field("ease", &TweenAnimation::ease)
            .field("pulses", &TweenAnimation::pulses)
            .field("playOnEnable", &TweenAnimation::playOnEnable)
            .op("play", &TweenAnimation::play)
            .op("restart", &TweenAnimation::restart);
    }

private:
    void set(float value);
    void leg(int left, bool out, float wait);

    bool played_ = false;
};

}  // namespace rotline
