// The scene's host services on Windows: what each asks of the system.
#include "core/host_services.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "app/multimedia_timer.h"
#include "host_fixture.h"

namespace {

using win32script::call;

TEST_F(HostTest, HostServicesAreTheMultimediaTimerAndTheWindowsDeviceContext) {
    win32script::clearCalls();
    win32script::refuseTimerPeriods({2});
    EXPECT_TRUE(hostRequestTimerPeriod(1));
    EXPECT_FALSE(hostRequestTimerPeriod(2));
    hostReleaseTimerPeriod(1);

    win32script::setClock(0xFFFFFFF0u);
    EXPECT_EQ(hostMilliseconds(), 0xFFFFFFF0u);
    win32script::advanceClock(0x20);
    EXPECT_EQ(hostMilliseconds(), 0x10u);  // wraps as timeGetTime does

    windowDC = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x1234));
    // Nothing to present before the context is made.
    hostPresentFrame();
    glContext = reinterpret_cast<HGLRC>(static_cast<std::uintptr_t>(0x5678));
    hostPresentFrame();
    windowDC = nullptr;
    glContext = nullptr;
    EXPECT_EQ(win32script::calls(),
              (std::vector<std::string>{call("timeBeginPeriod", 1), call("timeBeginPeriod", 2),
                                        call("timeEndPeriod", 1), "SwapBuffers(4660)"}));
}

TEST_F(HostTest, WithoutWinmmTheTickCountStandsIn) {
    const struct {
        const char* name;
        void (*script)();
        bool winmm;
    } cases[] = {
        {"winmm.dll there", [] {}, true},
        {"no winmm.dll", [] { win32script::removeSystemDll("winmm.dll"); }, false},
        {"timeEndPeriod missing",
         [] { win32script::removeSystemRoutine("winmm.dll", "timeEndPeriod"); }, false},
        {"the system folder unreadable", [] { win32script::fail().systemDirectory = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        c.script();
        const MultimediaTimer timer = loadMultimediaTimer();
        win32script::setClock(123456);
        EXPECT_EQ(timer.now(), 123456u);
        EXPECT_EQ(timer.beginPeriod(1) == TIMERR_NOERROR, c.winmm);
        timer.endPeriod(1);
        EXPECT_EQ(win32script::timerPeriodsHeld(), 0);
        EXPECT_EQ(win32script::callsTo("timeBeginPeriod").size(), c.winmm ? 1u : 0u);
        EXPECT_EQ(win32script::systemDllLoads("winmm.dll"), c.winmm ? 1 : 0);
    }
}

}  // namespace
