/*
 * Runs the cross-promotion component against real HTTP servers inside the test process, from feed
 * to tapped link. A test serves pictures and a feed, points the static feedUrl at it, adds a
 * MainPop and, where the menu matters, loads it. Frames are then stepped until the downloads
 * finish, and the checks read MainPop's lists, the menu's picture, the servers' request counts and
 * the log. Because feedUrl is shared by all instances, it has to be set before the component is
 * added.
 */
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/render/texture_library.h"
#include "engine/ui/image.h"
#include "game/ads/main_pop.h"
#include "game/menus/menu_test.h"
#include "support/http_server.h"
#include "support/pictures.h"

namespace {

using rotline::MainPop;
using testing_support::CannedResponse;
using json = nlohmann::json;

const std::string kPicture = "/Canvas/MainMenu/PromoPicture";

struct CrossPromotion : testing_support::MenuTest {
    testing_support::HttpServer server;

    // Builds a complete feed entry. With ours set to false its single bundle names another
    // application, which is the only thing that makes the entry foreign.
    json entry(const std::string& image, const std::string& link, bool ours = true) {
        return {
            {"Id", 1},
            {"Sort", 2},
            {"GameName", "Other"},
            {"PlayStoreLink", link},
            {"Image", server.url(image)},
            {"Active", true},
            {"Clicks", 3},
            {"Bundles",
             json::array({{{"Id", 1}, {"BundleName", ours ? MainPop::kApplicationId : "com.other.game"}, {"GameName", "x"}}})}};
    }
    void servePicture(const std::string& path) { server.serve(path, CannedResponse::ok(testing_support::pngBytes(8, 8))); }

    // The feed and its address are in place before the component exists, and the menu is loaded
    // last. The returned reference outlives a menu load: ReenteringTheMenu still reads it after
    // loading the menu a second time.
    MainPop& start(const std::string& feed) {
        server.serve("/feed", CannedResponse::ok(feed));
        MainPop::feedUrl = server.url("/feed");
        MainPop& pop = t.world().createObject("CrossPromotion").addComponent<MainPop>();
        loadMenu();
        return pop;
    }
    // Frames until `done`, for at most a few seconds of wall time (downloads are real).
    template <class F>
    bool frameUntil(F done) {
        // The deadline is wall time, so it holds whatever the game clock does. It only matters
        // when a condition is not met; otherwise the loop ends at once.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            t.frames(1);
            // Gives the download some real time between frames, which otherwise pass much faster
            // than the network can answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
    // Looked up on every call and not kept, since tests load the menu again and need the picture
    // of the current one.
    eng::ui::Image& picture() { return *at(kPicture).getComponent<eng::ui::Image>(); }
};

TEST_F(CrossPromotion, ShowsOnlyActiveEntriesMeantForThisGame) {
    json inactive = entry("/b.png", "https://b"), foreign = entry("/c.png", "https://c", false),
         unmarked = entry("/d.png", "https://d");
    inactive["Active"] = false;
    // An entry without the Active key is treated like an inactive one.
    unmarked.erase("Active");
    // The pictures of the rejected entries are served as well, so zero requests for them below
    // means they were filtered out before any download, not that a download failed.
    for (const char* p : {"/a.png", "/b.png", "/c.png", "/d.png"}) servePicture(p);
    server.serve("/e.jpg", CannedResponse::ok(testing_support::jpegBytes(8, 8)));
    MainPop& pop =
        start(json::array({entry("/a.png", "https://a"), inactive, foreign, unmarked, entry("/e.jpg", "https://e")}).dump());
    ASSERT_TRUE(frameUntil([&] { return pop.completed; }));
    EXPECT_EQ(pop.Link, (std::vector<std::string>{"https://a", "https://e"}));
    for (const char* p : {"/b.png", "/c.png", "/d.png"}) EXPECT_EQ(server.requestsFor(p), 0) << p;
    t.frames(2);
    EXPECT_EQ(picture().sprite, pop.AllPopUps[0]);
    EXPECT_EQ(picture().color.a, 1.0f);
}

TEST_F(CrossPromotion, ATapOpensTheLinkOfThePictureOnDisplayEvenWhilePaused) {
    for (const char* p : {"/1.png", "/2.png", "/3.png"}) servePicture(p);
    MainPop& pop = start(
        json::array({entry("/1.png", "https://one"), entry("/2.png", "https://two"), entry("/3.png", "https://three")}).dump());
    ASSERT_TRUE(frameUntil([&] { return pop.completed; }));
    t.frames(2);
    // With game time stopped, the pictures can only change on real time.
    eng::Time::setTimeScale(0);
    t.run(10);  // two steps of 5 s real time
    EXPECT_EQ(picture().sprite, pop.AllPopUps[2]);
    // Two steps lead from index 0 to index 2, so the tap has to open the third link. Opening the
    // second would mean the link lags behind the picture.
    tap(kPicture);
    EXPECT_TRUE(t.log().contains("open link: https://three"));
    EXPECT_FALSE(t.log().contains("open link: https://two"));
}

TEST_F(CrossPromotion, ReenteringTheMenuContinuesTheCycle) {
    for (const char* p : {"/1.png", "/2.png", "/3.png"}) servePicture(p);
    MainPop& pop = start(
        json::array({entry("/1.png", "https://one"), entry("/2.png", "https://two"), entry("/3.png", "https://three")}).dump());
    ASSERT_TRUE(frameUntil([&] { return pop.completed; }));
    t.frames(2);
    t.run(5);
    EXPECT_EQ(picture().sprite, pop.AllPopUps[1]);
    // Loading the menu is itself a step: five seconds moved the cycle from index 0 to 1, and
    // coming back shows 2 at once instead of starting over at 0.
    loadMenu();
    t.frames(1);
    EXPECT_EQ(picture().sprite, pop.AllPopUps[2]);
}

TEST_F(CrossPromotion, AnEmptyFeedShowsNothingAndAsksNoMore) {
    MainPop& pop = start("[]");
    // Waits for the request itself, because completed stays false for an empty feed and could not
    // end the wait.
    ASSERT_TRUE(frameUntil([&] { return server.requestsFor("/feed") == 1; }));
    t.run(1);
    EXPECT_FALSE(pop.completed);
    EXPECT_EQ(server.requestsFor("/feed"), 1);
    EXPECT_EQ(picture().color.a, 0.0f);
}

TEST_F(CrossPromotion, ABadFeedCountsAsAFailedDownloadAndIsFetchedAgain) {
    // 100,000 arrays inside one another, well-formed but deep enough to exhaust the stack of a
    // parser that recurses per level.
    std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct Case {
        const char* what;
        CannedResponse response;
    };
    // The number 4294967296 is 2^32, one more than an unsigned 32-bit integer can hold. The two
    // huge bodies repeat 1024 spaces 1025 times, which gives 1,049,600 bytes, 1024 more than 1
    // MiB.
    for (const Case& c :
         {Case{"malformed", CannedResponse::ok("[{\"Id\": 1,")}, Case{"wrong type", CannedResponse::ok(R"([{"Active": "yes"}])")},
          Case{"out of range", CannedResponse::ok(R"([{"Clicks": 4294967296}])")}, Case{"deep nesting", CannedResponse::ok(deep)},
          Case{"huge", CannedResponse::ok(std::string(1024, ' '), 1025)},
          Case{"huge chunked", CannedResponse::chunks(std::string(1024, ' '), 1025)},
          Case{"missing", CannedResponse::missing()}}) {
        SCOPED_TRACE(c.what);
        // A new server per case starts the request count at zero, so a second request can only be
        // this case's retry.
        testing_support::HttpServer feedServer;
        feedServer.serve("/feed", c.response);
        MainPop::feedUrl = feedServer.url("/feed");
        MainPop& pop = t.world().createObject("CrossPromotion").addComponent<MainPop>();
        EXPECT_TRUE(frameUntil([&] { return feedServer.requestsFor("/feed") >= 2; }));
        EXPECT_FALSE(pop.completed);
        // The component has to go before the next case, or it would keep asking alongside the new
        // one. The frame lets the destruction take effect while this case's server is still up.
        t.world().destroy(pop.object());
        t.frames(1);
    }
}

TEST_F(CrossPromotion, AnUnreachableFeedIsAskedForAgainAfterAGrowingPause) {
    testing_support::HttpServer feedServer;
    feedServer.serve("/feed", CannedResponse::missing());
    MainPop::feedUrl = feedServer.url("/feed");
    t.world().createObject("CrossPromotion").addComponent<MainPop>();
    // Steps frames up to an absolute reading of the world's real-time clock, not for a duration,
    // so successive calls continue from where the last one stopped.
    auto requestsBy = [&](double seconds) {
        while (t.world().clock().realTime() < seconds) {
            t.frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return feedServer.requestsFor("/feed");
    };
    // Asked at once, then after 5, 10 and 20 s; the next pause is 40 s.
    EXPECT_EQ(requestsBy(4), 1);
    // The pauses add up: requests fall at about 0, 5, 15 and 35 s, and a fifth is not due before
    // 75 s. The readings at 4 and 6, 14 and 17, and 34 and 60 s lie on either side of the three
    // retries.
    EXPECT_EQ(requestsBy(6), 2);
    EXPECT_EQ(requestsBy(14), 2);
    EXPECT_EQ(requestsBy(17), 3);
    EXPECT_EQ(requestsBy(34), 3);
    EXPECT_EQ(requestsBy(60), 4);
}

// Checks both limits on what the menu keeps. A shrunk picture takes 1200 x 900 x 4 = 4,320,000
// bytes; seven make 30,240,000, and an eighth would bring 34,560,000, above the 33,554,432 of 32
// MiB. The 8 x 8 pictures hardly use any memory, so there the count of 16 ends it.
TEST_F(CrossPromotion, AFeedOfManyHugePicturesStopsAtTheCapsWithOneLine) {
    struct Case {
        const char* what;
        std::string picture;
        std::size_t kept;
    };
    // 2400 x 1800 is shrunk to 1200 x 900 (4.3 MB): seven fit in 32 MiB.
    for (const Case& c :
         {Case{"bytes", testing_support::pngBytes(2400, 1800), 7}, Case{"count", testing_support::pngBytes(8, 8), 16}}) {
        SCOPED_TRACE(c.what);
        testing_support::HttpServer pictures;
        pictures.serve("/p.png", CannedResponse::ok(c.picture));
        json feed = json::array();
        for (int n = 0; n < 400; ++n) {
            json e = entry("/p.png", "https://game" + std::to_string(n));
            // Replaces the fixture server's address, so that this case's own server counts the
            // picture requests.
            e["Image"] = pictures.url("/p.png");
            feed.push_back(e);
        }
        // The world and its log are shared by both cases; without clearing, the second would also
        // count the first one's line.
        t.log().clear();
        testing_support::HttpServer feedServer;
        feedServer.serve("/feed", CannedResponse::ok(feed.dump()));
        MainPop::feedUrl = feedServer.url("/feed");
        MainPop& pop = t.world().createObject("CrossPromotion").addComponent<MainPop>();
        loadMenu();
        ASSERT_TRUE(frameUntil([&] { return pop.completed; }));
        EXPECT_EQ(pop.AllPopUps.size(), c.kept);
        EXPECT_EQ(pop.Link.size(), c.kept);
        // One download beyond those kept is allowed, since a picture's size may only be known once
        // it has arrived. The remaining entries of the 400 must not be fetched.
        EXPECT_LE(pictures.requestsFor("/p.png"), static_cast<int>(c.kept) + 1);
        EXPECT_EQ(t.log().countContaining("the menu keeps at most 16 pictures and 32 MiB of them"), 1u);
        for (const std::string& name : pop.AllPopUps) {
            const eng::Pixels& shown = eng::TextureLibrary::current().get(name);
            EXPECT_LE(shown.width, MainPop::kPictureWidth);
            EXPECT_LE(shown.height, MainPop::kPictureHeight);
        }
        t.frames(2);
        EXPECT_EQ(picture().color.a, 1.0f) << "the menu goes on showing what it kept";
        t.world().destroy(pop.object());
        t.frames(1);
    }
}

TEST_F(CrossPromotion, APictureThatFailsToDownloadOrDecodeDropsItsEntry) {
    std::string png = testing_support::pngBytes(8, 8);
    server.serve("/good.png", CannedResponse::ok(png));
    // Half a PNG downloads without error and fails only when it is decoded, while missing.png has
    // no route and fails earlier. The wide picture is a complete PNG, dropped for its 4097
    // columns.
    server.serve("/cut.png", CannedResponse::ok(png.substr(0, png.size() / 2)));
    server.serve("/wide.png", CannedResponse::ok(testing_support::pngBytes(4097, 1)));
    MainPop& pop = start(json::array({entry("/cut.png", "https://cut"), entry("/missing.png", "https://missing"),
                                      entry("/wide.png", "https://wide"), entry("/good.png", "https://good")})
                             .dump());
    ASSERT_TRUE(frameUntil([&] { return pop.completed; }));
    EXPECT_EQ(pop.Link, (std::vector<std::string>{"https://good"}));
    EXPECT_EQ(pop.AllPopUps.size(), 1u);
}

TEST_F(CrossPromotion, ABodyThatIsNotOneListCannotAddToTheWrapper) {
    servePicture("/a.png");
    // Pasted as text after an opening {"pops": this body would close the list early and add a
    // second "pops" key holding a valid entry. The body has to be parsed as one list by itself,
    // which fails here.
    MainPop& pop = start("[], \"pops\": " + json::array({entry("/a.png", "https://a")}).dump());
    ASSERT_TRUE(frameUntil([&] { return server.requestsFor("/feed") >= 1; }));
    t.run(1);
    EXPECT_FALSE(pop.completed);
    EXPECT_EQ(server.requestsFor("/a.png"), 0);
}

struct RefusedLink {
    const char* name;
    const char* link;
    const char* logged;  // as the refusal names it: a line break cannot forge a log line
};

struct RefusedLinks : CrossPromotion, ::testing::WithParamInterface<RefusedLink> {};

TEST_P(RefusedLinks, AreNotOpenedAndAreNamedOnOneLine) {
    servePicture("/a.png");
    // The entry is kept and its picture shown despite the link, so the refusal happens at the tap.
    // dump() escapes the line break, which keeps the feed valid JSON.
    MainPop& pop = start(json::array({entry("/a.png", GetParam().link)}).dump());
    ASSERT_TRUE(frameUntil([&] { return pop.completed; }));
    t.frames(2);
    tap(kPicture);
    EXPECT_TRUE(t.log().contains("[" + std::string(GetParam().logged) + "] refused"));
    EXPECT_EQ(t.log().countContaining("open link: "), 1u) << "the refusal, and no opening";
    for (const auto& line : t.log().lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

// The second link contains a real line break, and its expected log text has a backslash and an n
// in that place.
INSTANTIATE_TEST_SUITE_P(CrossPromotion, RefusedLinks,
                         ::testing::Values(RefusedLink{"NotWebOrStore", "file:///bin/sh", "file:///bin/sh"},
                                           RefusedLink{"LineBreak", "https://a\nt=0.000 error: forged",
                                                       "https://a\\nt=0.000 error: forged"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
