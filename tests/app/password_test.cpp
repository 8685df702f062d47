#include "app/password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host_state.h"
#include "host_fixture.h"

namespace {

using win32script::call;
using win32script::callsTo;

// The full path is part of what is checked: a module provided as plain PASSWORD.CPL counts as not
// found in the failure table below.
const char passwordCpl[] = "C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL";

// File-level because scriptedVerify is handed over as a bare function pointer and can carry no
// state of its own.
bool answer = false;
std::vector<HWND> asked;
BOOL WINAPI scriptedVerify(HWND window) {
    asked.push_back(window);
    return answer ? TRUE : FALSE;
}

class Password : public HostTest {
  protected:
    // asked and answer outlive a test, so they are put back here. With answer false the password
    // is rejected unless a test says otherwise; several expectations below rest on that.
    void SetUp() override {
        HostTest::SetUp();
        asked.clear();
        answer = false;
        window = win32script::makeForeignWindow(RECT{0, 0, 640, 480});
    }
    // Static so that the captureless lambdas in the failure table can call it without a fixture
    // object.
    static void providePasswordCpl() {
        win32script::provideModule(passwordCpl,
                                   {{"VerifyScreenSavePwd", win32script::routine(scriptedVerify)}});
    }
    HWND window = nullptr;
};

TEST_F(Password, AcceptedOnceThenAlways) {
    providePasswordCpl();
    answer = true;
    EXPECT_TRUE(verifySaverPassword(window));
    EXPECT_EQ(asked, std::vector<HWND>{window});
    EXPECT_TRUE(passwordAccepted);
    EXPECT_TRUE(passwordRoutineLoaded);
    EXPECT_NE(passwordModule, nullptr);
    // Loaded from the system directory only, and kept for the quit sequence.
    EXPECT_EQ(callsTo("LoadLibraryExA"),
              std::vector<std::string>{
                  call("LoadLibraryExA", passwordCpl, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)});
    EXPECT_EQ(win32script::loadedModules(), std::vector<std::string>{passwordCpl});
    EXPECT_EQ(win32script::openKeys(), 0);
    // The cursor stays shown while the saver closes.
    EXPECT_EQ(win32script::cursorCount(), 1);

    win32script::clearCalls();
    answer = false;
    EXPECT_TRUE(verifySaverPassword(window));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(win32script::calls().empty());
}

// The result of the request does not matter here; the registry calls it leaves in the log are
// compared as text.
TEST_F(Password, ReadsTheValueAndItsTypeWithAFourByteBuffer) {
    providePasswordCpl();
    verifySaverPassword(window);
    const std::vector<std::string> reads = callsTo("RegQueryValueExA");
    ASSERT_EQ(reads.size(), 1u);
    // key, name, no reserved, the type wanted, buffer size 4
    EXPECT_NE(reads[0].find(",\"ScreenSaveUsePassword\",0,"), std::string::npos) << reads[0];
    // A null type pointer would be logged as another 0 after the reserved argument, so this text
    // must be absent.
    EXPECT_EQ(reads[0].find(",\"ScreenSaveUsePassword\",0,0,"), std::string::npos) << reads[0];
    // The last argument is the buffer size, which puts ",4)" at the end of the logged call.
    EXPECT_EQ(reads[0].substr(reads[0].size() - 3), ",4)") << reads[0];
    EXPECT_EQ(
        callsTo("RegOpenKeyA"),
        std::vector<std::string>{call("RegOpenKeyA", HKEY_CURRENT_USER, "Control Panel\\Desktop")});
}

TEST_F(Password, RejectedLeavesEverythingAsItWas) {
    providePasswordCpl();
    win32script::registry().usePassword = 2;  // any non-zero value means in use
    EXPECT_FALSE(verifySaverPassword(window));
    EXPECT_FALSE(passwordAccepted);
    EXPECT_EQ(win32script::cursorCount(), 0);
    EXPECT_TRUE(usePassword);
    // Asked again, without loading anything again.
    EXPECT_FALSE(verifySaverPassword(window));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(callsTo("LoadLibraryExA").size(), 1u);
    EXPECT_EQ(callsTo("RegOpenKeyA").size(), 1u);
    EXPECT_EQ(win32script::cursorCount(), 0);
}

TEST_F(Password, FailuresLetTheSaverClose) {
    const struct {
        const char* name;
        void (*script)();
        const char* box;
        bool usePasswordAfter;
    } cases[] = {
        {"key missing", [] { win32script::registry().keyExists = false; },
         "Couldn't get cpanel key", true},
        {"value missing", [] { win32script::registry().usePassword.reset(); },
         "Couldn't get pword value", true},
        {"value 0", [] { win32script::registry().usePassword = 0u; }, nullptr, false},
        {"no module", [] {}, "Password CPL could not be found", true},
        {"module elsewhere",
         [] {
             win32script::provideModule(
                 "PASSWORD.CPL", {{"VerifyScreenSavePwd", win32script::routine(scriptedVerify)}});
         },
         "Password CPL could not be found", true},
        {"no system directory",
         [] {
             providePasswordCpl();
             win32script::fail().systemDirectory = true;
         },
         "Password CPL could not be found", true},
        {"no routine", [] { win32script::provideModule(passwordCpl, {}); },
         "Couldn't get pword verify routine", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        asked.clear();
        window = win32script::makeForeignWindow(RECT{0, 0, 640, 480});
        c.script();
        EXPECT_TRUE(verifySaverPassword(window));
        EXPECT_TRUE(asked.empty());
        EXPECT_FALSE(passwordRoutineLoaded);
        EXPECT_FALSE(passwordAccepted);
        EXPECT_EQ(usePassword, c.usePasswordAfter);
        EXPECT_EQ(win32script::openKeys(), 0);
        // Nothing is left loaded, also by a failed lookup in a loaded module.
        EXPECT_TRUE(win32script::loadedModules().empty());
        EXPECT_EQ(win32script::cursorCount(), 0);
        if (c.box == nullptr) {
            EXPECT_TRUE(win32script::messageBoxes().empty());
            EXPECT_TRUE(callsTo("LoadLibraryExA").empty());
        } else {
            ASSERT_EQ(win32script::messageBoxes().size(), 1u);
            const auto& box = win32script::messageBoxes()[0];
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.text, c.box);
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.type, MB_OK);
            // Nothing was kept: the next request starts from the registry again.
            EXPECT_TRUE(verifySaverPassword(window));
            EXPECT_EQ(callsTo("RegOpenKeyA").size(), 2u);
        }
    }
}

// A number stands as it is; text, as the registry's reference stores the
// setting, is the number it spells; anything else could not be read.
TEST_F(Password, TheValueIsReadByItsType) {
    // noPassword lets the saver close and clears usePassword. asks reaches the routine, which
    // rejects. unreadable lets the saver close with a message and leaves usePassword set.
    enum Outcome { noPassword, asks, unreadable };
    const struct {
        const char* name;
        DWORD type;
        // Built with an explicit length so that zero bytes count: std::string("0\0", 2) is the
        // digit and its terminator. "0000" with its terminator takes 5 bytes, one more than the
        // 4-byte buffer holds.
        std::string stored;
        Outcome outcome;
    } cases[] = {
        {"binary 0, one byte", REG_BINARY, std::string(1, '\0'), noPassword},
        {"binary 1", REG_BINARY, std::string("\1\0\0\0", 4), asks},
        {"text 0", REG_SZ, std::string("0\0", 2), noPassword},
        {"text 1", REG_SZ, std::string("1\0", 2), asks},
        {"text 1 without its zero", REG_SZ, "1", asks},
        {"text 00", REG_SZ, std::string("00\0", 3), noPassword},
        {"empty text", REG_SZ, std::string(1, '\0'), unreadable},
        {"text that is no number", REG_SZ, std::string("no\0", 3), unreadable},
        {"text with a blank", REG_SZ, std::string(" 0\0", 3), unreadable},
        {"text too long for the buffer", REG_SZ, std::string("0000\0", 5), unreadable},
        {"expandable text", 2u /* REG_EXPAND_SZ */, std::string("0\0", 2), unreadable},
        {"big-endian number", 5u /* REG_DWORD_BIG_ENDIAN */, std::string(4, '\0'), unreadable},
        {"no type", REG_NONE, std::string(4, '\0'), unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        asked.clear();
        window = win32script::makeForeignWindow(RECT{0, 0, 640, 480});
        providePasswordCpl();
        win32script::registry().type = c.type;
        win32script::registry().stored = c.stored;
        // Since answer is false, a request that reaches the routine returns false; the other two
        // outcomes return true. A result of false therefore means the user was asked.
        EXPECT_EQ(verifySaverPassword(window), c.outcome != asks);
        EXPECT_EQ(asked.size(), c.outcome == asks ? 1u : 0u);
        EXPECT_EQ(usePassword, c.outcome != noPassword);
        // boxTexts joins text and caption with a bar, so one string checks both.
        EXPECT_EQ(boxTexts(), c.outcome == unreadable
                                  ? std::vector<std::string>{"Couldn't get pword value|Error"}
                                  : std::vector<std::string>{});
        EXPECT_EQ(win32script::openKeys(), 0);
    }
}

// The routine is found and kept, yet it is not called for a window that no longer exists. The
// saver may close, but passwordAccepted stays false because nobody gave a password.
TEST_F(Password, GoneWindowIsNotAsked) {
    providePasswordCpl();
    win32script::forgetWindow(window);
    EXPECT_TRUE(verifySaverPassword(window));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(passwordRoutineLoaded);
    EXPECT_FALSE(passwordAccepted);
    EXPECT_EQ(win32script::cursorCount(), 0);
}

std::vector<std::string> changes;
// Joins the four arguments into one string, so a single comparison covers their values and order.
DWORD WINAPI scriptedChange(LPCSTR provider, HWND owner, DWORD a, DWORD b) {
    changes.push_back(std::string(provider) + "," + decimal(owner) + "," + std::to_string(a) + "," +
                      std::to_string(b));
    // A non-zero result, for which the test below still expects no message box.
    return 5;
}

TEST_F(Password, ChangeThroughTheRouter) {
    const struct {
        const char* name;
        const char* file;
        bool routine;
        bool called;
        // What the user is told when nothing can be changed.
        std::vector<std::string> boxes;
    } cases[] = {
        {"router present", "C:\\WINDOWS\\SYSTEM\\MPR.DLL", true, true, {}},
        {"routine missing",
         "C:\\WINDOWS\\SYSTEM\\MPR.DLL",
         false,
         false,
         {"Couldn't get password change routine|Error"}},
        {"router elsewhere", "MPR.DLL", true, false, {"MPR.DLL could not be found|Error"}},
        {"no router", nullptr, false, false, {"MPR.DLL could not be found|Error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        changes.clear();
        if (c.file != nullptr) {
            std::map<std::string, FARPROC> routines;
            if (c.routine) routines["PwdChangePasswordA"] = win32script::routine(scriptedChange);
            win32script::provideModule(c.file, routines);
        }
        changeSaverPassword(window);
        EXPECT_EQ(changes.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(changes[0], "SCRSAVE," + decimal(window) + ",0,0");
        }
        EXPECT_TRUE(win32script::loadedModules().empty()) << "freed whether or not found";
        EXPECT_EQ(boxTexts(), c.boxes);
    }
}

}  // namespace
