#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for download tests: canned responses by path,
// one connection at a time, on its own thread, stopped by the destructor.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

struct CannedResponse {
    int status = 200;
    std::string body;
    std::string location;        // sent as Location (redirects)
    bool chunked = false;        // the body in chunks, with no length announced
    std::size_t repeatBody = 1;  // the body sent this many times (huge bodies)
    int msPerByte = 0;           // a slow body: one byte at a time

    static CannedResponse ok(std::string body, std::size_t times = 1);
    static CannedResponse chunks(std::string piece, std::size_t times);
    static CannedResponse slow(std::string body, int msPerByte);
    static CannedResponse redirect(int status, std::string location);
    static CannedResponse missing();
};

class HttpServer {
public:
    HttpServer();
    ~HttpServer();

    void serve(const std::string& path, CannedResponse response);
    std::string url(const std::string& path) const;  // "http://127.0.0.1:PORT/path"
    int requestsFor(const std::string& path) const;

private:
    void run();
    void answer(int client);
    bool send(int client, const std::string& data);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, CannedResponse> routes_;
    std::map<std::string, int> requests_;
    std::thread thread_;
};

}  // namespace testing_support
