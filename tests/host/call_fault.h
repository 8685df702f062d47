#pragma once

#include <string>

// The one call a host's faulty program fails, from its environment:
// NAME:N fails the N-th call of NAME, NAME:N+ that one and every later one,
// NAME:N:hang makes it never return, NAME:N:lost loses the connection under
// it (what that does is the host's faulty program's).
struct CallFault {
    std::string name;
    int nth = 0;
    bool onwards = false;
    bool hang = false;
    bool lost = false;
    // Calls of `name` so far.
    int count = 0;
};

// An empty name (nothing failed) when `text` is null or has no colon.
CallFault parseCallFault(const char* text);

// True when this call of `name` is to fail; never returns when it is to
// hang. Only the named function's calls are counted.
bool failing(CallFault& fault, const char* name);
