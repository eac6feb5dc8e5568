/*
 * Fetches URLs one after another on a single background thread, started by the first request. A
 * request is queued and handed back at once; the worker transfers it with curl, optionally decodes
 * and shrinks it as a picture, and marks it done last. Body size, time and redirects are bounded
 * by each request's limits. The queue is shared by the downloader and the worker, so shutting down
 * can cancel the work, wait a limited time and leave a slow worker behind.
 */
#include "engine/net/downloader.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace eng {

// What the worker needs; it holds its own reference, so a worker left behind at the
// end of the world still finds it.
struct DownloadQueue {
    // Guards pending, running and workerEnded. stopping is atomic because a running transfer reads
    // it without the lock.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Download>> pending;
    std::atomic<bool> stopping{false};
    bool running = false;  // a worker thread exists
    bool workerEnded = false;

    void work();
    void fetch(Download& d);
    void finish(Download& d);
};

namespace {

struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* stopping;
};

// Counted here because CURLOPT_MAXFILESIZE trusts the announced length, which
// chunked bodies do not have.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: with 900 of 1000 bytes held, a
    // chunk of 101 is refused whole.
    if (t.body->size() + n > t.maxBytes) {
        t.tooLarge = true;
        // Taking fewer bytes than offered makes curl abort with a write error; tooLarge lets fetch
        // name the real cause.
        return 0;
    }
    t.body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result aborts the transfer, which is how shutdown interrupts one under way.
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

void initCurlOnce() {
    // A function-local static runs its initialiser once per process, however many downloaders
    // there are.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

}  // namespace

void DownloadQueue::work() {
    for (;;) {
        std::shared_ptr<Download> d;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !pending.empty(); });
            // Stopping wins over queued work, which the destructor finishes itself.
            if (stopping) break;
            d = std::move(pending.front());
            pending.pop_front();
        }
        // Done without the lock, so new requests can be queued during a slow transfer.
        fetch(*d);
        finish(*d);
    }
    std::lock_guard lock(mutex);
    // Set under the lock so that the waiting destructor cannot miss it.
    workerEnded = true;
    finished.notify_all();
}

void DownloadQueue::finish(Download& d) {
    // Even a body that arrived whole counts as cancelled once shutdown has begun.
    if (stopping) d.error_ = "cancelled";
    if (!d.error_.empty()) d.body_.clear();
    if (d.decode_) {
        // A failed download gets an empty picture carrying the same error, so the decoder never
        // sees a partial body.
        d.picture_ = d.error_.empty() ? decodeImage(d.body_) : DecodedImage{{}, d.error_};
        if (d.picture_.error.empty())
            d.picture_.pixels = shrinkToFit(std::move(d.picture_.pixels), d.limits_.pictureWidth, d.limits_.pictureHeight);
        d.body_.clear();
    }
    // Must come last: the release makes the writes above visible to a thread that reads the flag
    // with acquire.
    d.done_.store(true, std::memory_order_release);
}

void DownloadQueue::fetch(Download& d) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        d.error_ = "cannot start a transfer";
        return;
    }
    const DownloadLimits& l = d.limits_;
    Transfer t{&d.body_, l.maxBytes, false, &stopping};
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, d.url_.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // Keeps curl from using signals for its timeouts, which would affect the whole multithreaded
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A cancelled transfer does not wait for its name lookup to end.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, l.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
    // Turns HTTP statuses of 400 and above into errors instead of delivering the error page as the
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default, and without them onProgress could not stop a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // No CURLOPT_ACCEPT_ENCODING: a compressed body could inflate past the size cap.
    CURLcode code = curl_easy_perform(curl);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) d.error_ = "body larger than " + std::to_string(l.maxBytes) + " bytes";
    else if (code != CURLE_OK) d.error_ = message[0] ? message : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
}

Downloader::Downloader(World&) : queue_(std::make_shared<DownloadQueue>()) {}

Downloader::~Downloader() {
    // Held until the wait below, which releases it so that the worker can take it and report its
    // end.
    std::unique_lock lock(queue_->mutex);
    queue_->stopping = true;
    // Nobody will ask again; what never started is cancelled now.
    for (auto& d : queue_->pending) queue_->finish(*d);
    queue_->pending.clear();
    queue_->wake.notify_all();
    if (queue_->running)
        queue_->finished.wait_for(lock, std::chrono::milliseconds(kQuitWaitMs), [&] { return queue_->workerEnded; });
}

std::shared_ptr<const Download> Downloader::get(std::string url, DownloadLimits limits) {
    return enqueue(std::move(url), limits, false);
}

std::shared_ptr<const Download> Downloader::getPicture(std::string url, DownloadLimits limits) {
    return enqueue(std::move(url), limits, true);
}

std::shared_ptr<const Download> Downloader::enqueue(std::string url, DownloadLimits limits, bool decode) {
    auto d = std::make_shared<Download>();
    d->url_ = std::move(url);
    d->limits_ = limits;
    d->decode_ = decode;
    {
        std::lock_guard lock(queue_->mutex);
        if (!queue_->running) {
            initCurlOnce();
            // Detached from the start: the queue, not this object, is what it needs.
            std::thread([queue = queue_] { queue->work(); }).detach();
            // Set after the thread starts, so if starting it throws, the next request tries again.
            queue_->running = true;
        }
        // Queue and caller share the download, so a caller that drops it does not end the
        // transfer.
        queue_->pending.push_back(d);
    }
    queue_->wake.notify_one();
    return d;
}

}  // namespace eng
