#include "x11/startup_bound.h"

#include <signal.h>
#include <unistd.h>

namespace {

bool shown = false;

// Only what a signal handler may call: the thread may be stuck anywhere.
void onStartupTimeout(int) {
    static const char text[] = "orbivane: no picture within 8 s of the start: giving up\n";
    const ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
    static_cast<void>(written);
    _exit(1);
}

}  // namespace

void startStartupBound() {
    shown = false;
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

void firstFrameShown() {
    if (shown) return;
    shown = true;
    alarm(0);
}
