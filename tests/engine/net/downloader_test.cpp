/*
 * Runs the downloader against a test HTTP server, and once in a child process whose name server
 * stays silent. Most tests register canned responses, start a transfer through the world's
 * downloader service and let finish poll the returned handle until it is done, then read its
 * error, body or picture. Others end the world in the middle of a transfer and go on reading the
 * handle, which is shared and so outlives the world.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/net/downloader.h"
#include "support/http_server.h"
#include "support/pictures.h"
#include "support/test_world.h"

namespace {

using testing_support::CannedResponse;
using testing_support::HttpServer;

// Limits tight enough for a test to break quickly; the body cap of 1024 bytes is the one the
// oversized responses are measured against.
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
    // Records a failure without leaving the function, so the caller gets the handle even when the
    // wait ran out.
    EXPECT_TRUE(d->done());
    return d;
}

// Members are built in the order written: downloads is taken from t, so t must stay above it. They
// go in reverse, the server before the world.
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
    // 100 chunks of two bytes, 200 in all. A chunked response does not announce its length.
    server.serve("/chunked", CannedResponse::chunks("ab", 100));
    EXPECT_EQ(get("/plain")->error(), "");
    EXPECT_EQ(get("/plain")->body(), "hello");
    EXPECT_EQ(get("/chunked")->error(), "");
    EXPECT_EQ(get("/chunked")->body().size(), 200u);
}

TEST_F(DownloaderTest, FollowsUpToThreeRedirects) {
    server.serve("/end", CannedResponse::ok("there"));
    // /r1 leads to /end and each later one to the one before, so /rN takes N redirects: /r3 uses
    // up the three allowed and /r4 needs one more.
    for (int i = 1; i <= 4; ++i)
        server.serve("/r" + std::to_string(i),
                     CannedResponse::redirect(302, server.url(i == 1 ? "/end" : "/r" + std::to_string(i - 1))));
    EXPECT_EQ(get("/r3")->body(), "there");
    EXPECT_NE(get("/r4")->error(), "");
}

TEST_F(DownloaderTest, ReportsEveryBrokenTransferAsAnErrorWithNoBody) {
    // One byte over the cap. The chunked body below comes to 100,000 bytes with no length
    // announced, so the cap must also hold without a header to judge by.
    server.serve("/big", CannedResponse::ok(std::string(1025, 'x')));
    server.serve("/bigchunked", CannedResponse::chunks(std::string(100, 'x'), 1000));
    server.serve("/slow", CannedResponse::slow(std::string(200, 'x'), 20));
    server.serve("/toftp", CannedResponse::redirect(302, "ftp://127.0.0.1/x"));
    // This file exists on the machines the test is meant for, so an error shows that the scheme is
    // refused, not that the target is missing.
    server.serve("/tofile", CannedResponse::redirect(301, "file:///etc/passwd"));
    for (const char* path : {"/missing", "/big", "/bigchunked", "/slow", "/toftp", "/tofile"}) {
        auto d = get(path);
        EXPECT_NE(d->error(), "") << path;
        EXPECT_EQ(d->body(), "") << path;
    }
    // The same scheme asked for directly, without a redirect in between.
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
    // /text arrives whole and fails in decoding, while /missing fails before there is a picture to
    // decode. Both must show in picture().error, so a caller has one place to look.
    EXPECT_NE(finish(downloads.getPicture(server.url("/text"), smallLimits()))->picture().error, "");
    EXPECT_NE(finish(downloads.getPicture(server.url("/missing"), smallLimits()))->picture().error, "");
}

TEST(Downloader, EndingTheWorldCancelsEveryTransferWithoutWaitingForTheNetwork) {
    HttpServer server;
    server.serve("/stalled", CannedResponse::slow(std::string(100, 'x'), 500));
    // Held by pointer so that the world can end in mid-test while the server and both handles live
    // on.
    auto t = std::make_unique<testing_support::TestWorld>();
    eng::Downloader& downloads = t->world().service<eng::Downloader>();
    auto running = downloads.get(server.url("/stalled"), eng::DownloadLimits::feed());
    auto queued = downloads.getPicture(server.url("/stalled"), eng::DownloadLimits::picture());
    // Time for the first transfer to start, with the second still waiting behind it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t.reset();
    EXPECT_TRUE(queued->done()) << "what never started is cancelled at once";
    EXPECT_EQ(queued->picture().error, "cancelled");
    // The worker may be left to finish alone; its transfer still ends, cancelled.
    finish(running);
    EXPECT_EQ(running->error(), "cancelled");
    EXPECT_EQ(running->body(), "");
}

// Offline play behind a name server that never answers: a fresh user, mount and network
// namespace whose resolv.conf names a loopback UDP socket that reads nothing, with a
// 30-second lookup timeout. Returns 0 when ending the world left the lookup behind, 77
// when this machine cannot make such namespaces, another code naming what went wrong.
int quitWhileTheNameServerIsSilent() {
    // Read before unshare: in a new user namespace without a mapping, these calls return the
    // overflow ids instead of the real ones.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // With CLONE_NEWUSER in the same call the kernel makes the user namespace first, which gives
    // an unprivileged process the rights to create the other two.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return 77;
    // Linux lets an unprivileged process write gid_map only after setgroups has been denied.
    std::ofstream("/proc/self/setgroups") << "deny";
    // Inside, outside, count: for uid 1000 the line reads "0 1000 1", which makes the caller root
    // in this namespace alone.
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    // Keeps the bind mount below from spreading to the mounts outside.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
    // X's.
    char conf[] = "/tmp/silent-resolver-XXXXXX";
    const int fd = mkstemp(conf);
    if (fd < 0) return 2;
    const std::string text = "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 2;
    close(fd);
    // The mount keeps the file reachable, so its name can go at once, whether or not the mount
    // succeeded.
    const bool bound = mount(conf, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    unlink(conf);
    if (!bound) return 77;

    // A new network namespace starts with its loopback interface down; it must be up before the
    // resolver can reach 127.0.0.1.
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq lo{};
    std::snprintf(lo.ifr_name, sizeof lo.ifr_name, "lo");
    lo.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    if (ioctl(control, SIOCSIFFLAGS, &lo) != 0) return 3;
    sockaddr_in dns{};
    dns.sin_family = AF_INET;
    dns.sin_port = htons(53);
    dns.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket stays open and is never read, so queries vanish into it. With nothing bound to
    // the port, the kernel would report it unreachable and the lookup could fail at once.
    if (bind(control, reinterpret_cast<sockaddr*>(&dns), sizeof dns) != 0) return 3;

    auto t = std::make_unique<testing_support::TestWorld>();
    auto pending =
        t->world().service<eng::Downloader>().get("http://promotions.example.com/feed.json", eng::DownloadLimits::feed());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (pending->done()) return 4;  // the lookup did not wait on the silent server
    const auto start = std::chrono::steady_clock::now();
    t.reset();
    const auto waited = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "ending the world took %lld ms\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
    // The lookup alone would take 30 s; the world's end waits for its worker a tenth of a second.
    if (waited > std::chrono::seconds(2)) return 5;
    // The worker may outlive the world, so the handle gets up to five seconds more to report the
    // cancellation, apart from the time measured above.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pending->done() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!pending->done() || pending->error() != "cancelled") return 6;
    return 0;
}

TEST(Downloader, EndingTheWorldDoesNotWaitForANameLookupThatNeverAnswers) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit keeps the child from running the remaining tests and from flushing output buffers
    // copied from the parent.
    if (child == 0) _exit(quitWhileTheNameServerIsSilent());  // alone, so it may take namespaces of its own
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so a crash fails here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user namespaces here to hold a silent name server";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "4: the lookup ended at once; 5: ending the world waited for it; "
                                         "6: the transfer was not cancelled; 2, 3: the fixture failed";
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
    // 400 by 100 has to fit into 100 by 100: the width needs a factor of 1/4, and the same factor
    // takes the height to 25.
    EXPECT_EQ(d->picture().pixels.width, 100);
    EXPECT_EQ(d->picture().pixels.height, 25);
    EXPECT_EQ(d->picture().pixels.rgba.size(), 100u * 25 * 4);
}

}  // namespace
