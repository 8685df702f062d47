// The scene's host services on Windows: what each asks of the system.
#include "core/host_services.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/host_state.h"
#include "host_fixture.h"

namespace {

using win32script::call;

TEST_F(HostTest, HostServicesAreTheMultimediaTimerAndTheWindowsDeviceContext) {
    win32script::clearCalls();
    // Refusing period 2 makes the second request return false, though the call is still made and
    // logged.
    win32script::refuseTimerPeriods({2});
    EXPECT_TRUE(hostRequestTimerPeriod(1));
    EXPECT_FALSE(hostRequestTimerPeriod(2));
    hostReleaseTimerPeriod(1);

    // Sixteen milliseconds before the 32-bit clock wraps: 0xFFFFFFF0 + 0x20 is 0x100000010, of
    // which 0x10 remains.
    win32script::setClock(0xFFFFFFF0u);
    EXPECT_EQ(hostMilliseconds(), 0xFFFFFFF0u);
    win32script::advanceClock(0x20);
    EXPECT_EQ(hostMilliseconds(), 0x10u);  // wraps as timeGetTime does

    // A made-up handle that only has to be recognised in the log, where 0x1234 reads 4660.
    windowDC = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x1234));
    hostPresentFrame();
    // Cleared again so that the made-up handle does not stay behind in the host's global.
    windowDC = nullptr;
    EXPECT_EQ(win32script::calls(),
              (std::vector<std::string>{call("timeBeginPeriod", 1), call("timeBeginPeriod", 2),
                                        call("timeEndPeriod", 1), "SwapBuffers(4660)"}));
}

}  // namespace
