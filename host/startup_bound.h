#pragma once

// Start-up cannot hang the desk: a display or GL driver that never answers
// (a GLX context that is never made, a server or compositor that never
// replies) would leave a black window, or the daemon waiting, for good. The
// wait for the first sign that drawing can begin is bounded: past it the
// process writes its line on standard error and ends with 1, as any run that
// cannot draw. The Linux hosts' (SIGALRM).
constexpr unsigned startupLimitSeconds = 8;

// Starts the bound, or starts it again from now. `line` (with its newline,
// kept until the bound ends: a literal) is what is written when it runs out.
void startStartupBound(const char* line);
// Nothing is awaited for now (a Wayland session without outputs waits for
// one by design): the bound stops until it is started again.
void holdStartupBound();
// Start-up is over for good: the bound ends and is never started again.
void startupOver();
