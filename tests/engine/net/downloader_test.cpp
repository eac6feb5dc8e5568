#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/downloader.h"
#include "support/http_server.h"
#include "support/pictures.h"
#include "support/test_world.h"

namespace {

using testing_support::CannedResponse;
using testing_support::HttpServer;

eng::DownloadLimits smallLimits() {
    eng::DownloadLimits l;
    l.connectTimeoutMs = 2'000;
    l.totalTimeoutMs = 10'000;
    l.lowSpeedBytesPerSecond = 200;
    l.lowSpeedSeconds = 1;
    l.maxBytes = 1024;
    return l;
}

// A bound on the wait only, so a broken download fails the test instead of hanging it.
std::shared_ptr<const eng::Download> finish(std::shared_ptr<const eng::Download> d) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!d->done() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(d->done());
    return d;
}

struct DownloaderTest : ::testing::Test {
    testing_support::TestWorld t;
    HttpServer server;
    eng::Downloader& downloads = t.world().service<eng::Downloader>();

    std::shared_ptr<const eng::Download> get(const std::string& path) {
        return finish(downloads.get(server.url(path), smallLimits()));
    }
};

TEST_F(DownloaderTest, DeliversPlainAndChunkedBodiesWithinTheCap) {
    server.serve("/plain", CannedResponse::ok("hello"));
    server.serve("/chunked", CannedResponse::chunks("ab", 100));
    EXPECT_EQ(get("/plain")->error(), "");
    EXPECT_EQ(get("/plain")->body(), "hello");
    EXPECT_EQ(get("/chunked")->error(), "");
    EXPECT_EQ(get("/chunked")->body().size(), 200u);
}

TEST_F(DownloaderTest, FollowsUpToThreeRedirects) {
    server.serve("/end", CannedResponse::ok("there"));
    for (int i = 1; i <= 4; ++i)
        server.serve("/r" + std::to_string(i),
                     CannedResponse::redirect(302, server.url(i == 1 ? "/end" : "/r" + std::to_string(i - 1))));
    EXPECT_EQ(get("/r3")->body(), "there");
    EXPECT_NE(get("/r4")->error(), "");
}

TEST_F(DownloaderTest, ReportsEveryBrokenTransferAsAnErrorWithNoBody) {
    server.serve("/big", CannedResponse::ok(std::string(1025, 'x')));
    server.serve("/bigchunked", CannedResponse::chunks(std::string(100, 'x'), 1000));
    server.serve("/slow", CannedResponse::slow(std::string(200, 'x'), 20));
    server.serve("/toftp", CannedResponse::redirect(302, "ftp://127.0.0.1/x"));
    server.serve("/tofile", CannedResponse::redirect(301, "file:///etc/passwd"));
    for (const char* path : {"/missing", "/big", "/bigchunked", "/slow", "/toftp", "/tofile"}) {
        auto d = get(path);
        EXPECT_NE(d->error(), "") << path;
        EXPECT_EQ(d->body(), "") << path;
    }
    EXPECT_NE(finish(downloads.get("file:///etc/passwd", smallLimits()))->error(), "");
}

TEST_F(DownloaderTest, NamesTheCapWhenABodyIsTooLarge) {
    server.serve("/bigchunked", CannedResponse::chunks(std::string(100, 'x'), 1000));
    EXPECT_EQ(get("/bigchunked")->error(), "body larger than 1024 bytes");
}

TEST_F(DownloaderTest, DecodesPicturesOnTheWorkerAndReportsEitherFailureAsThePicturesError) {
    server.serve("/a.png", CannedResponse::ok(testing_support::pngBytes(4, 3)));
    server.serve("/text", CannedResponse::ok("hello"));
    auto good = finish(downloads.getPicture(server.url("/a.png"), smallLimits()));
    EXPECT_EQ(good->picture().error, "");
    EXPECT_EQ(good->picture().pixels.width, 4);
    EXPECT_NE(finish(downloads.getPicture(server.url("/text"), smallLimits()))->picture().error, "");
    EXPECT_NE(finish(downloads.getPicture(server.url("/missing"), smallLimits()))->picture().error, "");
}

TEST(Downloader, EndingTheWorldCancelsEveryTransferWithoutWaitingForTheNetwork) {
    HttpServer server;
    server.serve("/stalled", CannedResponse::slow(std::string(100, 'x'), 500));
    auto t = std::make_unique<testing_support::TestWorld>();
    eng::Downloader& downloads = t->world().service<eng::Downloader>();
    auto running = downloads.get(server.url("/stalled"), eng::DownloadLimits::feed());
    auto queued = downloads.getPicture(server.url("/stalled"), eng::DownloadLimits::picture());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t.reset();
    EXPECT_TRUE(queued->done()) << "what never started is cancelled at once";
    EXPECT_EQ(queued->picture().error, "cancelled");
    // The worker may be left to finish alone; its transfer still ends, cancelled.
    finish(running);
    EXPECT_EQ(running->error(), "cancelled");
    EXPECT_EQ(running->body(), "");
}

TEST(Downloader, ShrinksAPictureLargerThanItsLimitKeepingItsShape) {
    testing_support::TestWorld t;
    HttpServer server;
    server.serve("/wide.png", CannedResponse::ok(testing_support::pngBytes(400, 100)));
    eng::DownloadLimits limits = eng::DownloadLimits::picture();
    limits.pictureWidth = 100;
    limits.pictureHeight = 100;
    auto d = finish(t.world().service<eng::Downloader>().getPicture(server.url("/wide.png"), limits));
    ASSERT_EQ(d->picture().error, "");
    EXPECT_EQ(d->picture().pixels.width, 100);
    EXPECT_EQ(d->picture().pixels.height, 25);
    EXPECT_EQ(d->picture().pixels.rgba.size(), 100u * 25 * 4);
}

}  // namespace
