// The Messenger Status key against a stand-in automation object registered in the test
// prefix, and the preset audio keys with the marker program as player and helper.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <string>

#include "key_action_fixture.h"

namespace {

using namespace core;

const char kMessengerClassKey[] = "Software\\Classes\\CLSID\\{B69003B3-C55E-4B48-836C-BC5946FC3B28}";
const char kDoubleState[] = "Software\\VantoraTest";

constexpr DWORD kNone = 0xffffffffu;

DWORD DoubleValue(const char* name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, kDoubleState, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return kNone;
    return value;
}

// Polls for up to ten seconds (a first start of a COM server under Wine on a busy machine
// is slow); true once the condition holds.
bool WaitUntil(const std::function<bool()>& condition) {
    for (int waited = 0; waited < 10000; waited += 20) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

void RegisterMessengerDouble() {
    std::string server = TestFolder() + "messenger_double\\MessengerDouble.dll";
    std::string key = std::string(kMessengerClassKey) + "\\InprocServer32";
    SetMachineValue(key.c_str(), nullptr, REG_SZ, server.c_str(), static_cast<DWORD>(server.size() + 1));
    SetMachineValue(key.c_str(), "ThreadingModel", REG_SZ, "Apartment", 10);
}

class MessengerKeys : public KeyActionTest {
protected:
    void SetUp() override {
        KeyActionTest::SetUp();
        RegDeleteTreeA(HKEY_CURRENT_USER, kDoubleState);
        RegisterMessengerDouble();
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kMessengerClassKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kDoubleState);
        KeyActionTest::TearDown();
    }
    // The call runs on a worker the key waits for only briefly: a press is done once
    // the status was set (or after a generous bound).
    void Press() {
        DWORD before = DoubleValue("SetCalls");
        Key(kSlotMessenger + 1, 0);
        WaitUntil([&] { return DoubleValue("SetCalls") != before; });
    }
    // The statuses after each of two presses.
    std::pair<DWORD, DWORD> TwoPresses() {
        Press();
        DWORD first = DoubleValue("MessengerStatus");
        Press();
        return {first, DoubleValue("MessengerStatus")};
    }
};

TEST_F(MessengerKeys, BusyWhileOnlineThenBackOnline) {
    SetUserDword("MessStatusSelect", 2);
    Start();
    EXPECT_EQ(TwoPresses(), std::make_pair(DWORD{10}, DWORD{2}));
    EXPECT_EQ(DoubleValue("SetCalls"), 2u);
}

TEST_F(MessengerKeys, StoredChoiceZeroActsAsOffline) {
    SetUserDword("MessStatusSelect", 0);
    Start();
    EXPECT_EQ(TwoPresses(), std::make_pair(DWORD{6}, DWORD{2}));
}

TEST_F(MessengerKeys, ChoiceOutsideTheTableKeepsTheStatus) {
    Start();
    host_.Proc(kMsgBlock, 9, kBlockStatusSelectionIn);
    Press();
    EXPECT_EQ(DoubleValue("MessengerStatus"), 2u);
    EXPECT_EQ(DoubleValue("SetCalls"), 1u);
}

// A messenger that stops answering holds only the worker that called it: the key
// returns without its answer, a second press starts no second call, the engine can be
// paused and unloaded, and its code stays until the late answer has been handled.
class MessengerHang : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(LoadHookDouble("hookdouble"), nullptr); }
    void SetUp() override {
        ClearSettings();
        RegDeleteTreeA(HKEY_CURRENT_USER, kDoubleState);
        RegisterMessengerDouble();
        answer_ = CreateEventA(nullptr, TRUE, FALSE, "CorvoTestMessengerAnswer");
        ASSERT_NE(answer_, nullptr);
        DWORD hang = 1;
        SetUserValue(kDoubleState, "Hang", REG_DWORD, &hang, sizeof hang);
    }
    void TearDown() override {
        SetEvent(answer_);
        WaitUntil([] { return DoubleValue("SetCalls") != kNone; });
        CloseHandle(answer_);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kMessengerClassKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kDoubleState);
        ClearSettings();
    }
    HANDLE answer_ = nullptr;
};

TEST_F(MessengerHang, KeysReturnAndTheEngineUnloadsWhileTheMessengerStopsAnswering) {
    SetUserDword("MessStatusSelect", 2);
    auto host = std::make_unique<TestHost>();
    ASSERT_TRUE(host->Loaded());
    char enginePath[MAX_PATH] = {};
    GetModuleFileNameA(GetModuleHandleA("Vantora.dll"), enginePath, sizeof enginePath);
    host->Init();
    host->Pump();

    const DWORD pressed = GetTickCount();
    host->Proc(kMsgKeyEvent, kSlotMessenger + 1, 0);
    // The messenger holds its answer for 30 s unless the test lets it go.
    EXPECT_LT(GetTickCount() - pressed, 15000u) << "the key waited for the messenger's answer";
    ASSERT_TRUE(WaitUntil([] { return DoubleValue("GetCalls") == 1; })) << "the messenger was asked";
    EXPECT_EQ(DoubleValue("SetCalls"), kNone) << "the messenger has not answered yet";
    host->Proc(kMsgKeyEvent, kSlotMessenger + 1, 0);
    Sleep(300);
    EXPECT_EQ(DoubleValue("GetCalls"), 1u) << "no second call while the first one hangs";

    EXPECT_EQ(host->Pause(), 1);
    host.reset();
    EXPECT_NE(GetModuleHandleA(enginePath), nullptr) << "the hanging call keeps the engine's code loaded";
    SetEvent(answer_);
    EXPECT_TRUE(WaitUntil([&] { return GetModuleHandleA(enginePath) == nullptr; }))
        << "the engine is unloaded once the call has returned";
    EXPECT_EQ(DoubleValue("MessengerStatus"), 10u) << "the late answer still gets its change";
    EXPECT_EQ(DoubleValue("SetCalls"), 1u);
}

// The Messenger key starts the selected messenger; the Webcam key commands an open
// conversation window or starts the key's camera program.
class MessengerProgramKeys : public KeyActionTest {
protected:
    void SetUp() override {
        KeyActionTest::SetUp();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kMsnKey);
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kMsnKey);
        KeyActionTest::TearDown();
    }
    void CameraIsMarker() {
        FunctionTable table = functions_;
        SetFieldText(table.functions[50].location, MarkerPath());
        SetFieldText(table.functions[50].arguments, " -SelectDevice");
        SendBlock(kBlockFunctionTableIn, &table);
    }
    static constexpr char kMsnKey[] = "Software\\Classes\\CLSID\\{f81cd990-910b-4bbf-9cb3-6a77f3d697b3}";
};

TEST_F(MessengerProgramKeys, MessengerKeyStartsTheSelectedMessenger) {
    std::string command = "\"" + MarkerPath() + "\" /background";
    SetMachineValue((std::string(kMsnKey) + "\\LocalServer32").c_str(), nullptr, REG_SZ, command.c_str(),
                    static_cast<DWORD>(command.size() + 1));
    Start();
    Key(kSlotMessenger, 0);
    auto starts = LoggedStarts(MarkerPath(), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "\"" + MarkerPath() + "\"");
}

TEST_F(MessengerProgramKeys, WebcamKeyCommandsTheConversationWindowInFront) {
    struct Case {
        const char* messengerClass;
        const char* frontClass;
        unsigned long long command;  // 0: the camera program starts instead
    };
    const Case cases[] = {
        {"MSBLClass", "IMWindowClass", 41086},  // no version information counts as new
        {"MSBLClass", "NotAConversation", 0},
        {"MSBLWindowClass", "IMWindowClass", 40049},
        {"MSBLWindowClass", "MSBLWindowClass", 40049},
        {"NoMessengerHere", "IMWindowClass", 0},
    };
    Start();
    CameraIsMarker();
    size_t cameraStarts = 0;
    for (const Case& c : cases) {
        HWND messenger = MakeWindow(c.messengerClass, "messenger", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
        HWND front = std::string(c.frontClass) == c.messengerClass
                         ? messenger
                         : MakeWindow(c.frontClass, "front", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        ASSERT_TRUE(Front(front)) << c.frontClass;
        SeenMessages().clear();
        Key(kSlotWebcam, 0);
        Pump();
        if (c.command) {
            EXPECT_EQ(SeenBy(front), (std::vector<SeenMessage>{{front, WM_COMMAND, c.command, 0}})) << c.messengerClass;
        } else {
            EXPECT_TRUE(SeenBy(front).empty());
            ++cameraStarts;
        }
        auto starts = LoggedStarts(MarkerPath(), cameraStarts, c.command ? 0 : 3000);
        EXPECT_EQ(starts.size(), cameraStarts) << c.messengerClass << " " << c.frontClass;
        if (!starts.empty()) {
            EXPECT_EQ(starts.back(), "\"" + MarkerPath() + "\" -SelectDevice");
        }
        if (front != messenger) DestroyWindow(front);
        DestroyWindow(messenger);
    }
}

class PresetAudioKeys : public KeyActionTest {
protected:
    void SetUp() override {
        KeyActionTest::SetUp();
        helper_ = TestFolder() + "Rindle.exe";
        CleanHelper();
    }
    void TearDown() override {
        CleanHelper();
        KeyActionTest::TearDown();
    }
    void CleanHelper() {
        DeleteFileA(helper_.c_str());
        DeleteFileA(MarkerLog(helper_).c_str());
        for (int n = 1; n <= 3; ++n) DeleteFileA(Preset(n).c_str());
    }
    static std::string Preset(int n) { return TestFolder() + "Belmorpreset" + std::to_string(n) + ".asx"; }
    // The host's refresh before a preset key: player and list path in the function record.
    void Refresh(int function, const std::string& player, const std::string& list) {
        FunctionTable table = functions_;
        SetFieldText(table.functions[function].location, player);
        SetFieldText(table.functions[function].arguments, list);
        SendBlock(kBlockFunctionTableIn, &table);
    }
    std::string helper_;
};

TEST_F(PresetAudioKeys, PlayStartsThePlayerWithTheQuotedList) {
    Start();
    ASSERT_EQ(keys_.keys[36].active, 36);
    Refresh(36, MarkerPath(), "C:\\Music Lists\\Belmorpreset2.asx");
    Key(36, 1);
    auto starts = LoggedStarts(MarkerPath(), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "\"" + MarkerPath() + "\" \"C:\\Music Lists\\Belmorpreset2.asx\"");
}

TEST_F(PresetAudioKeys, PlayWithoutAListStartsThePlayerAlone) {
    Start();
    Refresh(35, MarkerPath(), "");
    Key(35, 1);
    auto starts = LoggedStarts(MarkerPath(), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "\"" + MarkerPath() + "\"");
}

TEST_F(PresetAudioKeys, ListPathWithAQuoteAndOtherStatesStartNothing) {
    Start();
    Refresh(37, MarkerPath(), "a.asx\" /other \"b");
    Key(37, 1);
    Refresh(37, MarkerPath(), "C:\\list.asx");
    Key(37, 0);
    Key(37, 3);
    EXPECT_TRUE(LoggedStarts(MarkerPath(), 0).empty());
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The preset is the helper's to replace with a complete list; the engine never touches
// it, so a helper that is missing (or reads no list) leaves the old one as it was.
TEST_F(PresetAudioKeys, RenewStartsTheHelperWithThePathAndLeavesThePresetAlone) {
    const std::string older = "<ASX version =\"3.0\">\r\n<Title>kept</Title>\r\n</ASX>\r\n";
    Start();
    for (bool helperThere : {false, true}) {
        CleanHelper();
        if (helperThere) {
            ASSERT_TRUE(CopyFileA(MarkerPath().c_str(), helper_.c_str(), FALSE));
        }
        HANDLE file = CreateFileA(Preset(3).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, older.data(), static_cast<DWORD>(older.size()), &written, nullptr);
        CloseHandle(file);
        Key(37, 2);
        auto starts = LoggedStarts(helper_, helperThere ? 1 : 0, helperThere ? 3000 : 500);
        EXPECT_EQ(ReadFileBytes(Preset(3)), older) << helperThere;
        ASSERT_EQ(starts.size(), helperThere ? 1u : 0u);
        if (!helperThere) continue;
        // The helper's path quoted, the preset's path after it as it stands.
        EXPECT_EQ(starts[0], "\"" + helper_ + "\" " + Preset(3));
    }
}

}  // namespace
