/*
 * Checks which links linkProblem accepts and what openLink writes to the log. An accepted link
 * gives an empty string and a refused one some text, so the table tests compare with "" and leave
 * the wording free.
 */
#include <gtest/gtest.h>

#include "engine/app/open_link.h"
#include "support/test_world.h"

namespace {

TEST(OpenLink, AcceptsWebAndStoreLinksWithATarget) {
    for (const char* url : {"http://example.com", "https://example.com/a?b=c", "market://details?id=com.brantlowgames.rotline"})
        EXPECT_EQ(eng::linkProblem(url), "") << url;
}

TEST(OpenLink, RefusesOtherSchemesOptionLikeAndSpacedLinks) {
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "http://", "https:///path",
                            "-http://example.com", "--help", "http://example.com/a b", "http://example.com/\n",
                            "http://example.com/\t", "market://", "example.com", "HTTP:/example.com"})
        EXPECT_NE(eng::linkProblem(url), "") << url;
}

TEST(OpenLink, HeadlessRunsLogTheLinkAndRefusalsWarnOnce) {
    testing_support::TestWorld t;
    EXPECT_TRUE(eng::openLink("https://example.com/game"));
    EXPECT_TRUE(t.log().contains("open link: https://example.com/game"));
    EXPECT_FALSE(eng::openLink("file:///bin/sh"));
    // The count covers both calls: the accepted link added no warning and the refused one added
    // exactly one.
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 1u);
    EXPECT_TRUE(t.log().contains("[file:///bin/sh] refused"));
}

}  // namespace
