#pragma once

// The signals that end a Linux host, the same for both: SIGTERM (the one
// the daemon stops a module with) and SIGINT end it at once by their
// default action, whatever the parent left blocked or ignored; SIGHUP ends
// it too, unblocked, unless whoever started it chose to ignore it (nohup).
void endOnSignals();
