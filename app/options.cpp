/*
 * Turns the argument list into an Options, or into one line about the first problem found. A
 * single pass from left to right lets each flag fetch its own value and check it, with numbers
 * going through strict helpers that must use up the whole text. Combinations are judged only after
 * the pass, so the order of the flags does not matter to them. A repeated flag overwrites the
 * earlier value, except for the screenshot files and times, which collect. After an error the
 * Options may be half filled and should not be used.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/progress/preferences.h"

namespace rotline {

namespace {

// from_chars stops at the first character it cannot use, so comparing the end rejects "1.5s", and
// an empty text fails through ec. It does accept "inf" and "nan", hence the isfinite test. On
// failure out may already have been written, as with the 1.5 above.
bool parseNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The type of out sets the range: 3000000000 is out of range for a 32-bit int, and "-1" fails for
// an unsigned type because from_chars takes no minus sign there.
template <class Int>
bool parseWhole(const std::string& text, Int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Matches the whole name, case included. Without a match out keeps its value.
bool adModeNamed(const std::string& text, eng::AdMode& out) {
    for (auto& [mode, name] : eng::EnumNames<eng::AdMode>::values)
        if (text == name) {
            out = mode;
            return true;
        }
    return false;
}

}  // namespace

const char* const kUsage =
    "usage: rotline [--headless] [--data-dir DIR] [--content-dir DIR] [--scene NAME|FILE] [--level N] [--weapon ID]\n"
    "               [--seconds S | --frames N] [--fixed-dt S] [--seed N] [--autoplay] [--input-script FILE]\n"
    "               [--log FILE] [--dump FILE] [--screenshot FILE --at S] [--touch] [--width W --height H]\n"
    "               [--fullscreen] [--ads fill|nofill|fail-show|skip] [--promo-feed URL] [--help]\n"
    "The README says what each flag does.\n";

std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
    // Kept apart until the pass is over, so files and times may come in any order: the first --at
    // belongs to the first --screenshot wherever either stands.
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i on to the value, so the loop does not read it as a flag. Null means the list has
        // ended. The reference flag was bound before the move and still names the flag in the
        // messages.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            return &args[++i];
        };
        auto missing = [&] { return flag + " needs a value"; };

        if (flag == "--help") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--touch") {
            o.touch = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--data-dir" || flag == "--content-dir" || flag == "--scene" || flag == "--input-script" ||
                   flag == "--log" || flag == "--dump") {
            const std::string* v = value();
            // An empty text is refused because main reads an empty path as "not given" and would
            // quietly use the default or leave the feature off.
            if (!v || v->empty()) return missing();
            // Must list the same flags as the condition above. The last branch takes whatever is
            // left, so a flag added only to the condition would be stored as the dump file.
            std::string& target = flag == "--data-dir"       ? o.dataDir
                                  : flag == "--content-dir"  ? o.contentDir
                                  : flag == "--scene"        ? o.scene
                                  : flag == "--input-script" ? o.inputScript
                                  : flag == "--log"          ? o.logFile
                                                             : o.dumpFile;
            target = *v;
        } else if (flag == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty()) return missing();
            shotFiles.push_back(*v);
        } else if (flag == "--level") {
            const std::string* v = value();
            int n = 0;
            if (!v) return missing();
            if (!parseWhole(*v, n) || n < 1) return "--level takes a level number from 1, not '" + *v + "'";
            o.level = n;
        } else if (flag == "--weapon") {
            const std::string* v = value();
            if (!v) return missing();
            if (Preferences::ShopWeaponNumber(*v) < 0)
                return "--weapon takes a shop weapon id, weapon0 to weapon16 or weapon19 to weapon" +
                       std::to_string(Preferences::kWeaponCount - 1) + ", not '" + *v + "'";
            o.weapon = *v;
        } else if (flag == "--seconds" || flag == "--fixed-dt") {
            const std::string* v = value();
            double s = 0;
            if (!v) return missing();
            if (!parseNumber(*v, s) || s <= 0) return flag + " takes a positive number of seconds, not '" + *v + "'";
            // Applies to the time step alone; --seconds has no upper limit. Exactly 0.1 passes.
            if (flag == "--fixed-dt" && s > 0.1) return "--fixed-dt is at most 0.1 seconds, not '" + *v + "'";
            (flag == "--seconds" ? o.seconds : o.fixedDt) = s;
        } else if (flag == "--at") {
            const std::string* v = value();
            double s = 0;
            if (!v) return missing();
            // Unlike --seconds, zero is allowed here: a picture may be taken right at the start.
            if (!parseNumber(*v, s) || s < 0) return "--at takes a number of seconds from 0, not '" + *v + "'";
            shotTimes.push_back(s);
        } else if (flag == "--width" || flag == "--height") {
            const std::string* v = value();
            int n = 0;
            if (!v) return missing();
            if (!parseWhole(*v, n) || n < 64 || n > 16384)
                return flag + " takes a number of pixels from 64 to 16384, not '" + *v + "'";
            (flag == "--width" ? o.width : o.height) = n;
        } else if (flag == "--frames") {
            const std::string* v = value();
            std::uint64_t n = 0;
            if (!v) return missing();
            if (!parseWhole(*v, n) || n == 0) return "--frames takes a positive whole number, not '" + *v + "'";
            o.frames = n;
        } else if (flag == "--ads") {
            const std::string* v = value();
            if (!v) return missing();
            if (!adModeNamed(*v, o.ads)) return "--ads takes fill, nofill, fail-show or skip, not '" + *v + "'";
        } else if (flag == "--promo-feed") {
            const std::string* v = value();
            if (!v) return missing();
            // rfind with position 0 looks only at the start of the text, so this is a prefix test,
            // and one that wants the scheme in lower case.
            if (v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0)
                return "--promo-feed takes an http or https address, not '" + *v + "'";
            o.promoFeed = *v;
        } else if (flag == "--seed") {
            const std::string* v = value();
            if (!v) return missing();
            // Read straight into the 64-bit unsigned seed, so 0 is fine and a negative number is
            // refused.
            if (!parseWhole(*v, o.seed)) return "--seed takes a whole number, not '" + *v + "'";
        } else {
            return "unknown argument '" + flag + "' (see the README for the flags)";
        }
    }
    // Two players at one set of controls would spoil each other's run.
    if (o.autoplay && !o.inputScript.empty()) return "--autoplay and --input-script cannot be used together";
    if (o.seconds && o.frames) return "--seconds and --frames cannot be used together";
    if (shotFiles.size() != shotTimes.size()) return "--screenshot FILE and --at S go together";
    // Paired before the sort, so each file keeps its own time: a at 5 and b at 2 become b, then a.
    // The stable sort leaves pictures with equal times in the order given.
    for (std::size_t n = 0; n < shotFiles.size(); ++n) o.screenshots.push_back({shotFiles[n], shotTimes[n]});
    // Taken one after the other, so in the order of their times.
    std::stable_sort(o.screenshots.begin(), o.screenshots.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    if (!o.screenshots.empty() && o.headless) return "--screenshot needs a window, not --headless";
    return std::nullopt;
}

}  // namespace rotline
