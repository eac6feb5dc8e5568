#include "engine/net/downloader.h"

#include <curl/curl.h>

namespace eng {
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
    if (t.body->size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0;
    }
    t.body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

void initCurlOnce() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

}  // namespace

Downloader::~Downloader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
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
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) {
            initCurlOnce();
            worker_ = std::thread([this] { work(); });
        }
        queue_.push_back(d);
    }
    wake_.notify_one();
    return d;
}

void Downloader::work() {
    for (;;) {
        std::shared_ptr<Download> d;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            d = std::move(queue_.front());
            queue_.pop_front();
        }
        fetch(*d);
        if (d->decode_) {
            d->picture_ = d->error_.empty() ? decodeImage(d->body_) : DecodedImage{{}, d->error_};
            d->body_.clear();
        }
        d->done_.store(true, std::memory_order_release);
    }
}

void Downloader::fetch(Download& d) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        d.error_ = "cannot start a transfer";
        return;
    }
    const DownloadLimits& l = d.limits_;
    Transfer t{&d.body_, l.maxBytes, false, &stopping_};
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, d.url_.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, l.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // No CURLOPT_ACCEPT_ENCODING: a compressed body could inflate past the size cap.
    CURLcode code = curl_easy_perform(curl);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) d.error_ = "body larger than " + std::to_string(l.maxBytes) + " bytes";
    else if (code != CURLE_OK) d.error_ = message[0] ? message : curl_easy_strerror(code);
    if (!d.error_.empty()) d.body_.clear();
    curl_easy_cleanup(curl);
}

}  // namespace eng
