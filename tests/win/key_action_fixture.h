#pragma once
// What the key-action tests share: a started engine with the tables it sent, windows
// of chosen classes that record the messages they receive, and a marker program whose
// starts can be counted.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "protocol.h"
#include "records.h"
#include "test_host.h"

struct SeenMessage {
    HWND window;
    UINT message;
    unsigned long long wParam;
    long long lParam;
};
inline bool operator==(const SeenMessage& a, const SeenMessage& b) {
    return a.window == b.window && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}
inline void PrintTo(const SeenMessage& m, std::ostream* os) {
    *os << "{" << m.window << ", " << m.message << ", " << m.wParam << ", " << m.lParam << "}";
}

// Messages the recording windows received, in order.
std::vector<SeenMessage>& SeenMessages();
// A window of the given class (registered with a recording procedure unless it is a
// system class), shown without activation; destroyed by the fixture.
HWND MakeWindow(const char* cls, const char* title, DWORD style, int x, int y, int width, int height,
                HWND parent = nullptr, DWORD exStyle = 0);

std::string MarkerPath();          // the marker program
std::string MarkerLog(const std::string& program);  // its log for a copy at program
// The lines the program at that path logged, waiting up to timeoutMs for `expected` lines.
// The bound is generous: the first start of a new program under Wine can take seconds
// on a busy machine, and the wait ends as soon as the lines are there.
std::vector<std::string> LoggedStarts(const std::string& program, size_t expected, DWORD timeoutMs = 10000);

class KeyActionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts the engine and keeps the blocks it sent at start-up.
    void Start();
    void Key(WPARAM slot, LPARAM state) { host_.Proc(core::kMsgKeyEvent, slot, state); }
    void Pump() { host_.Pump(); }
    void SendBlock(core::BlockType type, const void* data) {
        host_.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(data), type);
    }
    // Makes the window the foreground window; false when Windows refused.
    static bool Front(HWND window);
    std::vector<SeenMessage> SeenBy(HWND window) const;

    TestHost host_;
    core::KeyTable keys_{};
    core::FunctionTable functions_{};
    core::KeyRecord media_{};
    std::vector<HWND> windows_;
};
