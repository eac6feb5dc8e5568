#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Keeps the first object that carries it for the whole run; every later one goes at once.
class DontDestroyOnLoad : public eng::Component {
public:
    static bool created;

    void onCreate() override;

    static void describe(eng::Describe<DontDestroyOnLoad>&) {}
};

}  // namespace rotline
