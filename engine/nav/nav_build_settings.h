#pragma once
// How a navmesh is built: the agent it is for and Recast's voxel settings. Region
// areas are in cells; every other length is in metres.
#include <array>
#include <utility>

namespace eng {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;
    float agentSlope = 45;  // degrees
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float maxEdgeLength = 12;
    float maxSimplificationError = 1.3f;
    float minRegionArea = 64;
    float mergeRegionArea = 400;
    float detailSampleDistance = 1.8f;
    float detailSampleMaxError = 0.2f;

    // The names scene files use, for the component and for bakes read from a file.
    static constexpr std::array<std::pair<const char*, float NavBuildSettings::*>, 12> fields{{
        {"agentRadius", &NavBuildSettings::agentRadius},
        {"agentHeight", &NavBuildSettings::agentHeight},
        {"agentClimb", &NavBuildSettings::agentClimb},
        {"agentSlope", &NavBuildSettings::agentSlope},
        {"cellSize", &NavBuildSettings::cellSize},
        {"cellHeight", &NavBuildSettings::cellHeight},
        {"maxEdgeLength", &NavBuildSettings::maxEdgeLength},
        {"maxSimplificationError", &NavBuildSettings::maxSimplificationError},
        {"minRegionArea", &NavBuildSettings::minRegionArea},
        {"mergeRegionArea", &NavBuildSettings::mergeRegionArea},
        {"detailSampleDistance", &NavBuildSettings::detailSampleDistance},
        {"detailSampleMaxError", &NavBuildSettings::detailSampleMaxError},
    }};
};

}  // namespace eng
