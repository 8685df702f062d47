#include "host/startup_bound.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

bool over = false;
const char* text = "";
std::size_t textLength = 0;

// Only what a signal handler may call: the thread may be stuck anywhere.
void onStartupTimeout(int) {
    const ssize_t written = write(STDERR_FILENO, text, textLength);
    static_cast<void>(written);
    _exit(1);
}

}  // namespace

void startStartupBound(const char* line) {
    if (over) return;
    text = line;
    textLength = std::strlen(line);
    struct sigaction action {};
    action.sa_handler = onStartupTimeout;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    // Whatever the parent left blocked.
    sigset_t alarmSet;
    sigemptyset(&alarmSet);
    sigaddset(&alarmSet, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmSet, nullptr);
    alarm(startupLimitSeconds);
}

void holdStartupBound() {
    alarm(0);
}

void startupOver() {
    if (over) return;
    over = true;
    alarm(0);
}
