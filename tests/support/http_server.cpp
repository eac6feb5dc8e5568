/*
 * Serves prepared HTTP responses on the loopback address from one background thread. The
 * constructor opens the listener and starts run(), which accepts one client at a time; answer()
 * reads the request, looks up its path, writes the response, and the connection is then closed.
 * serve() and requestsFor() may be called from the test's thread meanwhile, because mutex_ guards
 * the routes and the counts. stopping_ is how the destructor ends the thread.
 */
#include "support/http_server.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}

// Reads up to the blank line that ends the request head; false on a closed socket.
bool readHead(int client, std::string& head) {
    char buffer[4096];
    // The head may arrive in several pieces, so it is searched again after each one. Bytes that
    // follow the blank line stay in head unused.
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

CannedResponse CannedResponse::ok(std::string body, std::size_t times) {
    CannedResponse r;
    r.body = std::move(body);
    // The body is kept once and sent this many times: "ab" with 3 gives six bytes and a
    // Content-Length of 6.
    r.repeatBody = times;
    return r;
}

CannedResponse CannedResponse::chunks(std::string piece, std::size_t times) {
    CannedResponse r = ok(std::move(piece), times);
    r.chunked = true;
    return r;
}

CannedResponse CannedResponse::slow(std::string body, int msPerByte) {
    // Ten bytes at 50 ms each take at least half a second.
    CannedResponse r = ok(std::move(body));
    r.msPerByte = msPerByte;
    return r;
}

CannedResponse CannedResponse::redirect(int status, std::string location) {
    CannedResponse r;
    r.status = status;
    r.location = std::move(location);
    return r;
}

CannedResponse CannedResponse::missing() {
    CannedResponse r = ok("not found");
    r.status = 404;
    return r;
}

HttpServer::HttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, and getsockname() reads back which.
    // Several servers can thus run side by side.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("test http server: cannot listen on loopback");
    port_ = ntohs(addr.sin_port);
    // Started last, since run() uses the listener at once.
    thread_ = std::thread([this] { run(); });
}

HttpServer::~HttpServer() {
    // The order matters: the thread must have ended before the listener is closed, or it could
    // poll a descriptor that is no longer its own.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

void HttpServer::serve(const std::string& path, CannedResponse response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

std::string HttpServer::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

int HttpServer::requestsFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

void HttpServer::run() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms limit is what lets the loop look at stopping_ while no client comes.
        if (poll(&p, 1, 20) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        answer(client);
        close(client);
    }
}

bool HttpServer::send(int client, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (stopping_) return false;
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error result; otherwise SIGPIPE would end the test process.
        ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void HttpServer::answer(int client) {
    std::string head;
    if (!readHead(client, head)) return;
    // In "GET /a HTTP/1.1" the path starts at 4 and runs to the next space, giving "/a". A query
    // string would count as part of the path.
    std::size_t start = head.find(' ') + 1;
    std::string path = head.substr(start, head.find(' ', start) - start);
    CannedResponse r = CannedResponse::missing();
    {
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so requests for paths without a route are counted too.
        ++requests_[path];
        // Copied under the lock, so a long or slow response does not hold up serve() or
        // requestsFor().
        if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
    }
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\nConnection: close\r\n";
    if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
    out += r.chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                     : "Content-Length: " + std::to_string(r.body.size() * r.repeatBody) + "\r\n\r\n";
    if (!send(client, out)) return;
    for (std::size_t i = 0; i < r.repeatBody; ++i) {
        if (r.msPerByte > 0) {
            for (char c : r.body) {
                std::this_thread::sleep_for(std::chrono::milliseconds(r.msPerByte));
                // With chunking, each byte travels as its own chunk of size 1.
                if (!send(client, r.chunked ? "1\r\n" + std::string(1, c) + "\r\n" : std::string(1, c))) return;
            }
        } else if (!r.body.empty()) {
            // Chunk sizes are hexadecimal: a body of 16 bytes is announced as 10. An empty body is
            // skipped above, as a chunk of size 0 would end the response early.
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", r.body.size());
            if (!send(client, r.chunked ? size + r.body + "\r\n" : r.body)) return;
        }
    }
    // The zero-sized chunk tells the client that the body is complete.
    if (r.chunked) send(client, "0\r\n\r\n");
}

}  // namespace testing_support
