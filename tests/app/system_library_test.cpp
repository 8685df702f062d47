/*
 * Runs the system DLL loader against a scripted Win32, where each case says which modules exist
 * and which calls fail. A case resets the host, runs its script, makes one call to the loader,
 * then compares the result, the logged calls and the modules still loaded. Since the loader works
 * through that shared scripted state, the order reset, script, call matters in every loop.
 */
#include "app/system_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

using win32script::call;
using win32script::callsTo;
using Texts = std::vector<std::string>;

const char inSystem[] = "C:\\WINDOWS\\SYSTEM\\TEST.DLL";

// The two routines differ only in their result, so calling through a pointer tells which one it
// holds: 1 for the DLL's routine, 2 for the fallback.
int WINAPI found() {
    return 1;
}
int WINAPI standIn() {
    return 2;
}

class SystemLibrary : public HostTest {};

// The two long folders straddle MAX_PATH, 260. "C:\" and 250 letters make 253 characters, which
// fit, but "\TEST.DLL" adds 9 and makes 262; with 300 letters the folder alone is already 303.
TEST_F(SystemLibrary, OnlyTheSystemFoldersCopyIsLoaded) {
    const struct {
        const char* name;
        void (*script)();
        bool loaded;
        bool asked;  // LoadLibraryExA called at all
    } cases[] = {
        {"there", [] { win32script::provideModule(inSystem, {}); }, true, true},
        {"missing", [] {}, false, true},
        // Beside the program, or on the search path: what a bare name finds.
        {"elsewhere", [] { win32script::provideModule("TEST.DLL", {}); }, false, true},
        {"folder unreadable",
         [] {
             win32script::provideModule(inSystem, {});
             // The DLL is in place, so only the unreadable folder can stop the load. No
             // LoadLibraryExA call is expected, which rules out falling back to the bare name.
             win32script::fail().systemDirectory = true;
         },
         false, false},
        // The folder's name fits, the DLL's after it does not.
        {"path too long", [] { win32script::setSystemDirectory("C:\\" + std::string(250, 'A')); },
         false, false},
        {"folder too long", [] { win32script::setSystemDirectory("C:\\" + std::string(300, 'A')); },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        c.script();
        HMODULE library = loadSystemLibrary("TEST.DLL");
        EXPECT_EQ(library != nullptr, c.loaded);
        const Texts loads = callsTo("LoadLibraryExA");
        if (c.asked) {
            // By its full path, and what it needs looked for beside it.
            EXPECT_EQ(loads, Texts{call("LoadLibraryExA", inSystem, nullptr,
                                        LOAD_WITH_ALTERED_SEARCH_PATH)});
        } else {
            EXPECT_TRUE(loads.empty());
        }
        if (library != nullptr) freeSystemLibrary(library);
        // Holds in both outcomes: a loaded module has just been freed, and a failed load must
        // leave none behind.
        EXPECT_TRUE(win32script::loadedModules().empty());
    }
}

TEST_F(SystemLibrary, RoutinesComeAllOrNone) {
    const struct {
        const char* name;
        void (*script)();
        bool loaded;
    } cases[] = {
        {"all there",
         [] {
             win32script::provideModule(inSystem, {{"First", win32script::routine(found)},
                                                   {"Second", win32script::routine(found)}});
         },
         true},
        {"the last missing",
         [] {
             // "First" could be resolved here, yet both pointers must end up at the fallback, so a
             // caller never mixes real and fallback routines.
             win32script::provideModule(inSystem, {{"First", win32script::routine(found)}});
         },
         false},
        {"the DLL missing", [] {}, false},
        {"the folder unreadable", [] { win32script::fail().systemDirectory = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        c.script();
        FARPROC first = nullptr;
        FARPROC second = nullptr;
        // Each row gives the export's name, the pointer to fill and the routine to put there when
        // the set is incomplete. Both pointers start null, so the calls below also need the loader
        // to fill them on failure.
        const SystemRoutine routines[] = {{"First", &first, asRoutine(&standIn)},
                                          {"Second", &second, asRoutine(&standIn)}};
        EXPECT_EQ(loadSystemRoutines("TEST.DLL", routines), c.loaded);
        const int expected = c.loaded ? 1 : 2;
        EXPECT_EQ(routineAs<int(WINAPI*)()>(first)(), expected);
        EXPECT_EQ(routineAs<int(WINAPI*)()>(second)(), expected);
        // Kept while its routines are in use, and only then.
        EXPECT_EQ(win32script::loadedModules(), c.loaded ? Texts{inSystem} : Texts{});
    }
}

// A null module must be answered before GetProcAddress is reached. The lookups in a real module
// show that the same function does find an export, and gives null for an unknown name.
TEST_F(SystemLibrary, NoLibraryNoLookup) {
    EXPECT_EQ(routineIn(nullptr, "First"), nullptr);
    EXPECT_TRUE(callsTo("GetProcAddress").empty());
    EXPECT_NE(routineIn(userLibrary(), "MsgWaitForMultipleObjectsEx"), nullptr);
    EXPECT_EQ(routineIn(userLibrary(), "NoSuchRoutine"), nullptr);
}

}  // namespace
