/*
 * Forks a child for the work and waits on a pipe for its one ready byte, then sleeps for the
 * delay, kills the child and reads from its wait status how it died.
 */
#include "support/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testing_support {

void waitToBeKilled() {
    for (;;) pause();
}

KilledChild killWhenReady(const std::function<void(const std::function<void()>& ready)>& work, std::chrono::microseconds delay) {
    KilledChild outcome;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return outcome;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return outcome;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(60);  // never outlive a parent that died
        int writeEnd = pipeEnds[1];
        work([&writeEnd] {
            if (writeEnd < 0) return;
            (void)!write(writeEnd, "x", 1);
            close(writeEnd);
            writeEnd = -1;
        });
        waitToBeKilled();
    }
    close(pipeEnds[1]);
    char byte = 0;
    // A child that stays alive without calling ready blocks this read until its alarm ends it
    // after 60 s; ready and killed are then both false.
    outcome.ready = read(pipeEnds[0], &byte, 1) == 1;
    close(pipeEnds[0]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return outcome;
}

}  // namespace testing_support
