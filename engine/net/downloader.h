#pragma once
// Web downloads on one worker thread, each bounded in time and size. Game code asks
// for a download, then checks `done()` once per frame (eng::until) and reads the result.
// Ending the world never waits on the network: transfers are cancelled, and a worker
// still stuck (in a name lookup, say) after kQuitWaitMs is left to finish on its own.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/net/image_decode.h"

namespace eng {

struct DownloadLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    long lowSpeedBytesPerSecond = 64;  // slower than this for lowSpeedSeconds aborts
    long lowSpeedSeconds = 10;
    std::size_t maxBytes = 1u << 20;
    long maxRedirects = 3;
    // A decoded picture larger than this is shrunk to fit, keeping its shape.
    int pictureWidth = kMaxImageSide;
    int pictureHeight = kMaxImageSide;

    static DownloadLimits feed() { return {}; }
    static DownloadLimits picture() {
        DownloadLimits l;
        l.maxBytes = 8u << 20;
        return l;
    }
};

// One request. The worker writes body and error, then sets done; the main thread
// reads them only once done() is true.
class Download {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    const std::string& error() const { return error_; }  // empty on success
    const std::string& body() const { return body_; }
    const std::string& url() const { return url_; }
    // For a picture request: the decoded picture; its error, or the download's, when it failed.
    const DecodedImage& picture() const { return picture_; }

private:
    friend class Downloader;
    friend struct DownloadQueue;
    std::string url_;
    DownloadLimits limits_;
    std::string body_;
    std::string error_;
    bool decode_ = false;
    DecodedImage picture_;
    std::atomic<bool> done_{false};
};

struct DownloadQueue;

class Downloader : public Service {
public:
    static constexpr int kQuitWaitMs = 100;

    explicit Downloader(World&);
    ~Downloader() override;

    std::shared_ptr<const Download> get(std::string url, DownloadLimits limits);
    // Decoded on the worker too, so a large picture never stalls a frame.
    std::shared_ptr<const Download> getPicture(std::string url, DownloadLimits limits);

private:
    std::shared_ptr<const Download> enqueue(std::string url, DownloadLimits limits, bool decode);

    // Shared with the worker, which may outlive this object by the end of a lookup.
    std::shared_ptr<DownloadQueue> queue_;
};

}  // namespace eng
