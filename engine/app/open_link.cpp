/*
 * Checks a link and hands it to xdg-open. openLink refuses whatever linkProblem objects to, then,
 * depending on openBrowser, either logs the link or has spawnBrowser start the child process. A
 * true result means the link was accepted, not that a browser opened: a failed start is just
 * logged.
 */
#include "engine/app/open_link.h"

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"

extern char** environ;

namespace eng {
namespace {

// Off until setLinksOpenBrowser(true); atomic, so it can be switched from another thread.
std::atomic<bool> openBrowser{false};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The host is what follows "//" up to the first "/", "?" or "#"; it must not be empty.
bool hasHost(std::string_view url, std::string_view scheme) {
    std::string_view rest = url.substr(scheme.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty();
}

// xdg-open gets the link as its one argument: no shell, and every descriptor but
// the three standard ones (pointed at /dev/null) closed in the child.
void spawnBrowser(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    char program[] = "xdg-open";
    // argv needs writable characters, hence the copy.
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        logWarn("open link: [" + url + "] cannot start xdg-open");
        return;
    }
    // Someone must wait for the child or it stays a zombie once it exits; a detached thread does
    // so without blocking the caller.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

std::string linkProblem(std::string_view url) {
    if (url.empty()) return "empty link";
    // xdg-open would take a leading dash for an option.
    if (url.front() == '-') return "link starts with \"-\"";
    // Unsigned, because UTF-8 bytes above 0x7f would be negative as signed char and so be refused
    // by c <= ' '.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return "link contains whitespace or a control character";
    if (startsWith(url, "market://")) return hasHost(url, "market://") ? "" : "store link without a target";
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWith(url, scheme)) return hasHost(url, scheme) ? "" : "link without a host";
    return "only http, https and store links are opened";
}

bool openLink(std::string_view url) {
    std::string link(url);
    if (std::string problem = linkProblem(url); !problem.empty()) {
        logWarn("open link: [" + link + "] refused: " + problem);
        return false;
    }
    if (!openBrowser) {
        logInfo("open link: " + link);
        return true;
    }
    spawnBrowser(link);
    return true;
}

void setLinksOpenBrowser(bool open) { openBrowser = open; }

}  // namespace eng
