#include "app/options.h"

#include <charconv>
#include <cmath>

namespace rotline {

namespace {

bool parseNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

template <class Int>
bool parseWhole(const std::string& text, Int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            return &args[++i];
        };
        auto missing = [&] { return flag + " needs a value"; };

        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--data-dir" || flag == "--scene" || flag == "--input-script" || flag == "--log" ||
                   flag == "--dump") {
            const std::string* v = value();
            if (!v || v->empty()) return missing();
            std::string& target = flag == "--data-dir"       ? o.dataDir
                                  : flag == "--scene"        ? o.scene
                                  : flag == "--input-script" ? o.inputScript
                                  : flag == "--log"          ? o.logFile
                                                             : o.dumpFile;
            target = *v;
        } else if (flag == "--level") {
            const std::string* v = value();
            int n = 0;
            if (!v) return missing();
            if (!parseWhole(*v, n) || n < 1) return "--level takes a level number from 1, not '" + *v + "'";
            o.level = n;
        } else if (flag == "--seconds" || flag == "--fixed-dt") {
            const std::string* v = value();
            double s = 0;
            if (!v) return missing();
            if (!parseNumber(*v, s) || s <= 0) return flag + " takes a positive number of seconds, not '" + *v + "'";
            if (flag == "--fixed-dt" && s > 0.1) return "--fixed-dt is at most 0.1 seconds, not '" + *v + "'";
            (flag == "--seconds" ? o.seconds : o.fixedDt) = s;
        } else if (flag == "--frames") {
            const std::string* v = value();
            std::uint64_t n = 0;
            if (!v) return missing();
            if (!parseWhole(*v, n) || n == 0) return "--frames takes a positive whole number, not '" + *v + "'";
            o.frames = n;
        } else if (flag == "--seed") {
            const std::string* v = value();
            if (!v) return missing();
            if (!parseWhole(*v, o.seed)) return "--seed takes a whole number, not '" + *v + "'";
        } else {
            return "unknown argument '" + flag + "' (see the README for the flags)";
        }
    }
    if (o.seconds && o.frames) return "--seconds and --frames cannot be used together";
    return std::nullopt;
}

}  // namespace rotline
