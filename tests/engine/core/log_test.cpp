/*
 * Checks that control characters are escaped alike in the log file and in the lines the log keeps
 * in memory. Each case is logged as one warning, so line i of the file must be case i.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace {

TEST(Log, ControlCharactersAreEscapedSoNoEntrySpansTwoLines) {
    struct Case {
        std::string text;
        std::string logged;
    };
    // The null byte is appended as a char, since a literal turned into a string would end there.
    // Bytes above 0x7f, as in UTF-8 text, pass unchanged.
    const Case cases[] = {
        {"open link: [http://x\nt=0.000 error: forged] refused", "open link: [http://x\\nt=0.000 error: forged] refused"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul") + '\0' + "bell\a esc\x1b[31m del\x7f", "nul\\x00bell\\x07 esc\\x1b[31m del\\x7f"},
        {"caf\xc3\xa9 \xe2\x80\xa6 stays", "caf\xc3\xa9 \xe2\x80\xa6 stays"},
    };
    testing_support::TempDir dir;
    const auto file = dir.path() / "run.log";
    eng::Log log;
    ASSERT_TRUE(log.openFile(file.string()));
    for (const Case& c : cases) log.warn(c.text);

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // An unescaped newline would give more lines than cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], "t=0.000 warn: " + cases[i].logged);
        EXPECT_EQ(log.lines()[i].text, cases[i].logged);
    }
}

}  // namespace
