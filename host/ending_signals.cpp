/*
 * Restores default actions before unblocking, so a SIGTERM or SIGINT arriving once unblocked ends
 * the process.
 */
#include "host/ending_signals.h"

#include <signal.h>

#include <initializer_list>

void endOnSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int each : {SIGTERM, SIGINT}) {
        signal(each, SIG_DFL);
        sigaddset(&ending, each);
    }
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}
