#pragma once
#include "engine/core/describe.h"

namespace rotline {

// The weapon range's distance marks, laid out at start along the object's forward from
// the firing line: a painted stripe across the lane every `spacing` metres and, above it,
// a board facing the shooter with the metres in painted figures.
class DistanceMarks : public eng::Component {
public:
    float spacing = 10;
    int count = 5;
    float width = 8;        // of the lane, across which the stripes run
    float boardHeight = 3;  // of the boards' middles over the floor
    eng::Color paint{0.85f, 0.68f, 0.12f, 1};
    eng::Color board{0.08f, 0.08f, 0.09f, 1};

    void onStart() override;

    static void describe(eng::Describe<DistanceMarks>& d) {
        d.field("spacing", &DistanceMarks::spacing)
            .field("count", &DistanceMarks::count)
            .field("width", &DistanceMarks::width)
            .field("boardHeight", &DistanceMarks::boardHeight)
            .field("paint", &DistanceMarks::paint)
            .field("board", &DistanceMarks::board);
    }

private:
    void addMark(int metres, float along);
};

}  // namespace rotline
