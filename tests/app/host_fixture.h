#pragma once
// Shared set-up of the host tests: every case starts from the host state,
// scene globals, timer and Win32 substitute a fresh process would have.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32_script.h"

// The instance handle the tests hand to the host.
HINSTANCE testInstance();

// Puts the host's globals, the view state, the timer, the substitute and the
// recording GL back to their start values. The scripted clock reads
// `clockMs`, and the timer's interval starts there.
void resetHost(std::uint32_t clockMs = 100000);

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override { resetHost(); }
};

// Registers the host's window class and creates a full-screen rendering
// window the way saver mode does, makes it the main window, shows and paints it.
HWND createRenderingWindow(int width = 640, int height = 480);

// Posts the quit message at the n-th wait of the main loop (1 = the first);
// earlier waits let the scripted clock run on by their timeout.
void quitAtWait(int n = 1);
// The timeouts the main loop waited with, in order.
std::vector<DWORD> waitTimeouts();

// "text|caption" of every message box shown, in order.
std::vector<std::string> boxTexts();

// A handle as the command line writes it, in decimal.
std::string decimal(HWND window);
