#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/local_ad_network.h"

namespace rotline {

// The command line; see the README for every flag.
struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;
    std::string contentDir;  // empty: share/rotline/content beside the executable's bin/
    std::string scene = "Splash";
    std::optional<int> level;
    std::optional<std::string> weapon;  // a shop weapon's id, "weapon0" … "weapon25"
    std::optional<double> seconds;
    std::optional<std::uint64_t> frames;
    std::optional<double> fixedDt;
    std::uint64_t seed = 1;
    bool autoplay = false;
    std::string inputScript;
    std::string logFile;
    std::string dumpFile;
    // --screenshot FILE --at S, as often as given: the n-th file is taken at the n-th time.
    struct Screenshot {
        std::string file;
        double at = 0;
    };
    std::vector<Screenshot> screenshots;
    bool touch = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    eng::AdMode ads = eng::AdMode::Fill;
    std::string promoFeed;  // empty: the maker's feed
};

// What --help prints.
extern const char* const kUsage;

// Fills `options`, or returns the one line that says what is wrong.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& options);

}  // namespace rotline
