// Keys carried out by their function: programs, web sites, browser commands, menus,
// folders and the web page capture, against windows and programs the tests make.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "key_map.h"
#include "protocol.h"
#include "records.h"
#include "test_host.h"

namespace {

// Tests how the engine carries out key presses. Each test writes key settings and shell handlers
// to the registry, calls Start, presses keys through the TestHost, and checks the effects.
// Commands sent to test windows are recorded by RecordingProc into g_posted. Programs the engine
// starts are seen as lines in the marker program's log, read by WaitForLog. Message boxes are
// answered and read by a MessageBoxAnswer thread. Stored settings are read back with ReadKeyText.
// SetUp points the test scheme, the test file type and, by default, http at programs, and TearDown
// removes what each test added.
const char kClasses[] = "Software\\Classes\\";
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// One WM_APPCOMMAND or WM_COMMAND as a recording window received it, in order of arrival.
struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because RecordingProc is a plain window procedure with no state of its own. It is cleared
// in SetUp and before each case that counts messages.
std::vector<Posted> g_posted;

// Keeps the two command messages and returns 0 without default handling, so nothing else acts on
// them; every other message gets default processing.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APPCOMMAND || message == WM_COMMAND) {
        g_posted.push_back({window, message, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A visible top-level window of the given class that records the commands it gets.
HWND MakeWindow(const char* windowClass, const char* title) {
    // Registering a class name that already exists fails, but the earlier class with the same
    // procedure stays in place, so later windows of that class are still created.
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = windowClass;
    RegisterClassA(&wc);
    return CreateWindowA(windowClass, title, WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// A null name writes the key's default value. The size counts the terminating zero, as REG_SZ
// expects. If the key cannot be created, nothing is written and no error is reported.
void SetText(HKEY root, const std::string& key, const char* name, const std::string& text) {
    HKEY handle;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(handle);
}

// Writes the DWORD "Type" value under the key's settings subkey; tests call it before Start or
// before the press that should see it.
void SetKeyType(const char* subkey, DWORD type) {
    SetUserValue((std::string(kSettingsKey) + "\\" + subkey).c_str(), "Type", REG_DWORD, &type, sizeof type);
}

void SetKeyText(const char* subkey, const char* name, const std::string& text) {
    SetText(HKEY_CURRENT_USER, std::string(kSettingsKey) + "\\" + subkey, name, text);
}

std::string ReadKeyText(const char* subkey, const char* name) {
    HKEY key;
    char text[256] = {};
    // One byte less than the buffer, so the zero-filled last byte keeps the text terminated even
    // if the stored value lacks a terminator.
    DWORD size = sizeof text - 1;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\" + subkey).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return "<none>";
    LONG status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? text : "<none>";
}

// Answers the message box the engine shows, and keeps its text.
class MessageBoxAnswer {
public:
    // The thread starts at once and polls for the box, so an answer must be created before the Key
    // call that shows the box. It captures this, so the destructor joins before the members go
    // away. "#32770" is the class of standard dialogs, which message boxes use.
    explicit MessageBoxAnswer(int answer, const char* caption = "Information") {
        thread_ = std::thread([this, answer, caption] {
            for (int i = 0; i < 150; ++i) {
                HWND box = FindWindowA("#32770", caption);
                if (box) {
                    char text[512] = {};
                    // Reads the dialog item with id 0xffff; tests compare this text with the
                    // message the engine shows.
                    GetDlgItemTextA(box, 0xffff, text, sizeof text);
                    text_ = text;
                    // Posting WM_COMMAND with a button id closes the box as if that button were
                    // pressed, so the engine's box call returns that answer.
                    PostMessageA(box, WM_COMMAND, answer, 0);
                    return;
                }
                Sleep(20);
            }
            text_ = "<none>";
        });
    }
    // Joining first means the text is final: the box was answered or the wait ran out. Later calls
    // return the same text, because the thread is no longer joinable.
    std::string Text() {
        if (thread_.joinable()) thread_.join();
        return text_;
    }
    // Joins a still-running thread, since destroying a joinable std::thread ends the program.
    ~MessageBoxAnswer() { Text(); }

private:
    std::thread thread_;
    std::string text_;
};

class Dispatcher : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test.
    static void SetUpTestSuite() { LoadHookDouble("hookdouble"); }
    void SetUp() override {
        // Each test starts from empty settings; a test writes only the values it needs before
        // Start.
        ClearSettings();
        log_ = TestFolder() + "marker.log";
        // A stale log from an earlier test would satisfy WaitForLog falsely, so it is removed.
        // Processes started afterwards inherit the environment variable that names it.
        DeleteFileA(log_.c_str());
        SetEnvironmentVariableA("CORVO_MARKER_LOG", log_.c_str());
        marker_ = TestFolder() + "probes\\marker.exe";
        // A protocol and a file type whose handler is the marker program.
        std::string protocol = std::string(kClasses) + "corvotest";
        // The "URL Protocol" value marks corvotest as a URL scheme, so a corvotest: address given
        // to the shell runs the marker.
        SetText(HKEY_LOCAL_MACHINE, protocol, nullptr, "URL:corvotest");
        SetText(HKEY_LOCAL_MACHINE, protocol, "URL Protocol", "");
        SetText(HKEY_LOCAL_MACHINE, protocol + "\\shell\\open\\command", nullptr, "\"" + marker_ + "\" \"%1\"");
        SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + ".corvotestfile", nullptr, "CorvoTestFile");
        SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "CorvoTestFile\\shell\\open\\command", nullptr,
                "\"" + marker_ + "\" \"%1\"");
        // By default http belongs to a program that is not present, so no web address reaches the
        // marker until a test points http at it.
        SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
                "\"C:\\Other\\browser.exe\" \"%1\"");
        // The WWW key keeps a program of its own, so the registered browser decides.
        SetKeyType("WWW", 12);
        // Without these values the folder and favourites keys find no folder, unless a test sets
        // one.
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Personal");
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Favorites");
        g_posted.clear();
    }
    void TearDown() override {
        // Windows made by Front and those pushed by hand are destroyed before the next test
        // creates windows of the same classes.
        for (HWND w : windows_) DestroyWindow(w);
        ClearSettings();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "corvotest").c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + ".corvotestfile").c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "CorvoTestFile").c_str());
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Personal");
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kShellFolders, "Favorites");
    }
    void Start() {
        host_.Init();
        // Init comes first; Pump then handles what Init queued, including the table blocks that
        // some tests read from host_.Messages.
        host_.Pump();
    }
    // A slot is the pressed key's index. State matters for kSlotShifted, where it names the key
    // whose web site is captured (3 for My Home, 0 for Search).
    void Key(WPARAM slot, LPARAM state = 0) {
        host_.Proc(core::kMsgKeyEvent, slot, state);
        // Pumping after the event lets the engine finish the key's work before the test checks
        // results.
        host_.Pump();
    }
    // Creates or truncates an empty file and returns its path, so calls can nest inside SetText; a
    // failure is a non-fatal expectation that names the path.
    static std::string MakeFile(const std::string& path) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
        CloseHandle(file);
        return path;
    }
    HWND Front(const char* windowClass, const char* title) {
        HWND window = MakeWindow(windowClass, title);
        windows_.push_back(window);
        SetForegroundWindow(window);
        // Checks that the window really is in front, since every browser-key case depends on the
        // engine finding it there.
        EXPECT_EQ(GetForegroundWindow(), window);
        return window;
    }
    // The marker's log once it holds a line with the text, or what it holds after a wait.
    std::string WaitForLog(const std::string& text, int milliseconds = 3000) {
        std::string content;
        for (int waited = 0; waited <= milliseconds; waited += 50) {
            std::ifstream in(log_);
            std::stringstream all;
            all << in.rdbuf();
            content = all.str();
            if (!text.empty() && content.find(text) != std::string::npos) break;
            Sleep(50);
        }
        return content;
    }

    TestHost host_;
    std::vector<HWND> windows_;
    std::string log_, marker_;
};

TEST_F(Dispatcher, BrowserKeysDriveTheWindowInFront) {
    Start();
    struct Case {
        const char* windowClass;
        const char* title;
        WPARAM slot;
        UINT message;
        bool wParamIsWindow;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Case cases[] = {
        {"IEFrame", "page", 9, WM_APPCOMMAND, true, 0, 0x10000},
        {"IEFrame", "page", 0, WM_APPCOMMAND, true, 0, 0x50000},
        {"IEFrame", "page", 11, WM_APPCOMMAND, true, 0, 0x60000},
        {"CabinetWClass", "folder", 9, WM_COMMAND, false, 41249, 0},
        {"CabinetWClass", "folder", 13, WM_COMMAND, false, 41504, 0},
        {"HH Parent", "help", 9, WM_COMMAND, false, 204, 0},
        {"Afx:400000:b", "Home - Netscape", 10, WM_COMMAND, false, 32781, 0},
        {"CorvoOther", "editor", 9, WM_APPCOMMAND, true, 0, 0x10000},
        {"MozillaWindowClass", "fox", 12, WM_APPCOMMAND, true, 0, 0x40000},
    };
    // Earlier windows stay open. Each case puts a new window in front and expects exactly one
    // command, sent to that window.
    for (const auto& c : cases) {
        g_posted.clear();
        HWND window = Front(c.windowClass, c.title);
        Key(c.slot);
        ASSERT_EQ(g_posted.size(), 1u) << c.windowClass << " slot " << c.slot;
        EXPECT_EQ(g_posted[0].window, window);
        EXPECT_EQ(g_posted[0].message, c.message) << c.windowClass;
        // For WM_APPCOMMAND the wParam carries the window handle, so it is compared with the front
        // window. WM_COMMAND cases compare it with the table's command id.
        EXPECT_EQ(g_posted[0].wParam, c.wParamIsWindow ? reinterpret_cast<WPARAM>(window) : c.wParam);
        EXPECT_EQ(g_posted[0].lParam, c.lParam) << c.windowClass << " slot " << c.slot;
    }
}

TEST_F(Dispatcher, FavouritesOutsideInternetExplorerOpenTheFavoritesFolder) {
    // The Favorites value is a file of the test type, so opening it runs the marker with the path,
    // and the log shows that the folder was opened.
    SetText(HKEY_CURRENT_USER, kShellFolders, "Favorites", MakeFile(TestFolder() + "favorites.corvotestfile"));
    Start();
    Front("HH Parent", "help");
    Key(11);
    // The help window is not Internet Explorer, so it gets no command for slot 11.
    EXPECT_TRUE(g_posted.empty());
    EXPECT_NE(WaitForLog("favorites.corvotestfile").find("favorites.corvotestfile"), std::string::npos);
}

TEST_F(Dispatcher, ProgramAndWebSiteKeys) {
    SetKeyType("Search", 12);
    // Slot 0 is the Search key and slot 2 the Calculator key. %SystemRoot% in the program's
    // arguments is expanded before the start, so the log shows C:\windows instead.
    SetKeyText("Search\\Program", "Location", "\"" + marker_ + "\" own-program %SystemRoot%");
    SetKeyType("Calculator", 13);
    SetKeyText("Calculator\\WebSite", "Location", "http://corvo.test/web-site");
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + marker_ + "\" \"%1\"");
    Start();
    Key(0);
    // On failure, the message shows whatever the log holds at once.
    EXPECT_NE(WaitForLog("own-program").find("own-program C:\\windows"), std::string::npos) << WaitForLog("", 0);
    // An unrecognised browser: the address goes to the system's handler.
    Key(2);
    EXPECT_NE(WaitForLog("web-site").find("http://corvo.test/web-site"), std::string::npos);

    // Internet Explorer registered: a new browser process with the address.
    std::string explorer = TestFolder() + "probes\\ie\\IEXPLORE.EXE";
    CreateDirectoryA((TestFolder() + "probes\\ie").c_str(), nullptr);
    // A copy of the marker under the browser's file name shows in the log, with the path it was
    // started from.
    ASSERT_TRUE(CopyFileA(marker_.c_str(), explorer.c_str(), FALSE));
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + explorer + "\" -nohome");
    Key(2);
    // The address is one quoted argument.
    std::string log = WaitForLog("IEXPLORE.EXE\" \"http");
    // The trailing newline shows that the address is the last argument: the -nohome from the
    // registered command is not passed on.
    EXPECT_NE(log.find("\\probes\\ie\\IEXPLORE.EXE\" \"http://corvo.test/web-site\"\n"), std::string::npos) << log;
}

// What a key's web site may hold that is no web address: a program by its full path,
// another program's scheme, an address with a quote and more arguments after it. Before
// they were checked, each of them started the marker program.
std::vector<std::string> NoWebAddresses(const std::string& marker) {
    return {marker, "corvotest://other-scheme", "http://corvo.test/a\" \"C:\\evil"};
}

// The refused address follows the newline verbatim, so tests compare the box text with kRefusal
// plus the value.
const char kRefusal[] =
    "Only web addresses (http://, https://, ftp://) without blanks or quotation marks are opened. This address "
    "was not opened:\n";

// The key's own web site, with the system's handler and with a chosen browser: a value
// that is no web address starts nothing and the user is told which address; a Program
// key with a full path still starts.
TEST_F(Dispatcher, WebSiteKeysOpenOnlyWebAddresses) {
    SetKeyType("Calculator", 13);
    SetKeyType("Search", 12);
    SetKeyText("Search\\Program", "Location", marker_ + " still-a-program");
    std::string explorer = TestFolder() + "probes\\ie\\IEXPLORE.EXE";
    CreateDirectoryA((TestFolder() + "probes\\ie").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(marker_.c_str(), explorer.c_str(), FALSE));
    Start();
    // The first letter picks the http handler: the marker itself, or the copy named IEXPLORE.EXE.
    for (const char* browser : {"marker", "Internet Explorer"}) {
        SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
                browser[0] == 'm' ? "\"" + marker_ + "\" \"%1\"" : "\"" + explorer + "\" -nohome");
        for (const std::string& site : NoWebAddresses(marker_)) {
            SCOPED_TRACE(std::string(browser) + ": " + site);
            SetKeyText("Calculator\\WebSite", "Location", site);
            // Refusals come in a box titled "Warning", answered with OK so the key press can
            // return.
            MessageBoxAnswer answer(IDOK, "Warning");
            Key(2);
            EXPECT_EQ(answer.Text(), kRefusal + site);
        }
    }
    // One second with an empty log shows that none of the six refused presses started anything.
    EXPECT_EQ(WaitForLog("", 1000), "");
    Key(0);
    // The setting has no quotes around the path, yet the log shows it quoted, followed by the
    // argument.
    EXPECT_NE(WaitForLog("still-a-program").find("marker.exe\" still-a-program"), std::string::npos);
}

// A key menu's Web Site item goes to the system's handler, and only with a web address.
TEST_F(Dispatcher, MenuItemWebSitesOpenOnlyWebAddresses) {
    SetKeyType("Search", 14);
    std::string menu = std::string(kSettingsKey) + "\\Search\\Menu";
    // One menu item of type 13 whose mnemonic is 'S'.
    DWORD count = 1, site = 13, s = 'S';
    SetUserValue(menu.c_str(), "TotalItems", REG_DWORD, &count, sizeof count);
    SetText(HKEY_CURRENT_USER, menu + "\\Item00", "Name", "Site");
    SetUserValue((menu + "\\Item00").c_str(), "Type", REG_DWORD, &site, sizeof site);
    SetUserValue((menu + "\\Item00").c_str(), "Shortcut", REG_DWORD, &s, sizeof s);
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + marker_ + "\" \"%1\"");
    Start();
    // Static, because the timer callback is a lambda without captures, which is needed for it to
    // convert to a TIMERPROC.
    static HWND host;
    host = host_.Window();
    auto chooseTheItem = [] {
        // The timer must be set before Key, which does not return while the menu is open. The
        // thread timer fires inside the menu's loop 300 ms later, and the posted 's' picks the
        // item by its mnemonic.
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            PostMessageA(host, WM_CHAR, 's', 0);
        });
    };
    for (const std::string& location : NoWebAddresses(marker_)) {
        SCOPED_TRACE(location);
        SetText(HKEY_CURRENT_USER, menu + "\\Item00", "Location", location);
        MessageBoxAnswer answer(IDOK, "Warning");
        chooseTheItem();
        Key(0);
        EXPECT_EQ(answer.Text(), kRefusal + location);
    }
    // No refused menu location started anything within one second.
    EXPECT_EQ(WaitForLog("", 1000), "");
    SetText(HKEY_CURRENT_USER, menu + "\\Item00", "Location", "http://corvo.test/menu");
    chooseTheItem();
    Key(0);
    EXPECT_NE(WaitForLog("menu").find("\"http://corvo.test/menu\""), std::string::npos);
}

// The Mail key's web mail takes a web address or a mailto: address, and nothing else.
TEST_F(Dispatcher, WebMailTakesWebAndMailAddressesOnly) {
    const std::string mailto = std::string(kClasses) + "mailto\\shell\\open\\command";
    // mailto and http run the marker with "mail" and "web" first, so the log tells which handler
    // got the address.
    SetText(HKEY_LOCAL_MACHINE, mailto, nullptr, "\"" + marker_ + "\" mail \"%1\"");
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + marker_ + "\" web \"%1\"");
    Start();
    core::KeyTable keys{};
    core::FunctionTable functions{};
    // The host received both tables at start-up. They are copied, edited and sent back.
    for (const auto& e : host_.Messages(core::kMsgBlock)) {
        if (e.lParam == core::kBlockKeyTable) std::memcpy(&keys, e.block.data(), sizeof keys);
        if (e.lParam == core::kBlockFunctionTable) std::memcpy(&functions, e.block.data(), sizeof functions);
    }
    // The Mail key, slot 4, now runs function 5, whose location each round sets.
    keys.keys[4].active = 5;
    auto sendLocation = [&](const std::string& location) {
        // Both tables go back to the engine before the press, so Key(4) uses function 5 with the
        // new location.
        core::SetFieldText(functions.functions[5].location, location);
        host_.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(&functions), core::kBlockFunctionTableIn);
        host_.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(&keys), core::kBlockKeyTableIn);
    };
    std::vector<std::string> refused = NoWebAddresses(marker_);
    // A mailto: address with a quote and another argument is refused like the other values.
    refused.push_back("mailto:a@corvo.test \"C:\\evil");
    for (const std::string& location : refused) {
        SCOPED_TRACE(location);
        sendLocation(location);
        MessageBoxAnswer answer(IDOK, "Warning");
        Key(4);
        EXPECT_EQ(answer.Text(), kRefusal + location);
    }
    EXPECT_EQ(WaitForLog("", 1000), "");
    sendLocation("mailto:someone@corvo.test");
    Key(4);
    EXPECT_NE(WaitForLog("someone@").find("mail \"mailto:someone@corvo.test\""), std::string::npos);
    sendLocation("http://mail.corvo.test/");
    Key(4);
    EXPECT_NE(WaitForLog("mail.corvo").find("web \"http://mail.corvo.test/\""), std::string::npos);
    // After this test, mailto: addresses no longer run the marker.
    SetText(HKEY_LOCAL_MACHINE, mailto, nullptr, "\"C:\\Other\\mailer.exe\" \"%1\"");
}

// "http" registered to Netscape, whose own command key is missing: start-up makes the
// WWW key function 7, and every key that needs that browser's command finds none.
TEST_F(Dispatcher, ChosenBrowserWithoutItsCommandStartsNothing) {
    std::string netscape = TestFolder() + "probes\\ns\\NETSCAPE.EXE";
    CreateDirectoryA((TestFolder() + "probes\\ns").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(marker_.c_str(), netscape.c_str(), FALSE));
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + netscape + "\" \"%1\"");
    // With no NetscapeMarkup key, the registered Netscape browser has no command to be found.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "NetscapeMarkup").c_str());
    SetKeyType("WWW", 0);
    SetKeyType("Search", 1);
    SetKeyType("Calculator", 13);
    SetKeyText("Calculator\\WebSite", "Location", "http://corvo.test/web-site");
    Start();
    core::KeyTable keys{};
    for (const auto& e : host_.Messages(core::kMsgBlock))
        if (e.lParam == core::kBlockKeyTable) std::memcpy(&keys, e.block.data(), sizeof keys);
    // Start-up gives the WWW key, slot 3, function 7 in place of type 0.
    ASSERT_EQ(keys.keys[3].active, 7);

    Key(3);  // the WWW key itself
    Key(2);  // a web site
    Key(0);  // the browser's search
    // None of the three presses starts the Netscape copy or anything else within 1.5 seconds.
    EXPECT_EQ(WaitForLog("", 1500), "");
}

TEST_F(Dispatcher, SearchWithoutABrowserInFrontStartsTheBrowserAndOpensItsSearchPane) {
    std::string explorer = TestFolder() + "probes\\ie\\IEXPLORE.EXE";
    CreateDirectoryA((TestFolder() + "probes\\ie").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(marker_.c_str(), explorer.c_str(), FALSE));
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + explorer + "\" %1");
    Start();
    // An Internet Explorer window exists but is not in front; the editor window is in front.
    HWND ie = MakeWindow("IEFrame", "home");
    windows_.push_back(ie);
    Front("CorvoOther", "editor");
    Key(0);
    EXPECT_NE(WaitForLog("IEXPLORE").find("\\probes\\ie\\IEXPLORE.EXE\""), std::string::npos);
    // Besides starting the browser, the engine sends exactly one command to the existing IEFrame
    // window: the same lParam the slot-0 IEFrame case expects.
    ASSERT_EQ(g_posted.size(), 1u);
    EXPECT_EQ(g_posted[0].window, ie);
    EXPECT_EQ(g_posted[0].lParam, 0x50000);

    // With the search pane already showing, nothing more is sent.
    WNDCLASSA wc{};
    // Plain windows are enough: only the chain of classes BaseBar, ReBarWindow32 and OCHost under
    // the browser window is looked at. Only the class name changes between registrations.
    wc.lpfnWndProc = DefWindowProcA;
    for (const char* name : {"BaseBar", "ReBarWindow32", "OCHost"}) {
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    HWND bar = CreateWindowA("BaseBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, ie, nullptr, nullptr, nullptr);
    HWND rebar = CreateWindowA("ReBarWindow32", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, bar, nullptr, nullptr, nullptr);
    ASSERT_NE(CreateWindowA("OCHost", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, rebar, nullptr, nullptr, nullptr),
              nullptr);
    g_posted.clear();
    // windows_.back() is the editor window that Front added last, so the browser is again not in
    // front.
    SetForegroundWindow(windows_.back());
    Key(0);
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(Dispatcher, TablesFromTheHostServeTheNextKey) {
    Start();
    core::KeyTable keys{};
    core::FunctionTable functions{};
    for (const auto& e : host_.Messages(core::kMsgBlock)) {
        if (e.lParam == core::kBlockKeyTable) std::memcpy(&keys, e.block.data(), sizeof keys);
        if (e.lParam == core::kBlockFunctionTable) std::memcpy(&functions, e.block.data(), sizeof functions);
    }
    // My Computer now runs function 10, whose program is the marker with an argument.
    keys.keys[1].active = 10;
    core::SetFieldText(functions.functions[10].location, marker_);
    // The leading blank in the arguments puts "from-the-host" one blank after the quoted path in
    // the log.
    core::SetFieldText(functions.functions[10].arguments, " from-the-host");
    host_.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(&functions), core::kBlockFunctionTableIn);
    host_.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(&keys), core::kBlockKeyTableIn);
    Key(1);
    EXPECT_NE(WaitForLog("from-the-host").find("marker.exe\" from-the-host"), std::string::npos);
}

TEST_F(Dispatcher, FolderKeysOpenTheirShellFolder) {
    // "C:" has only two characters and is not taken as a folder, so nothing starts.
    SetText(HKEY_CURRENT_USER, kShellFolders, "Personal", "C:");
    Start();
    Key(core::kSlotMyDocuments);
    EXPECT_EQ(WaitForLog("", 500), "") << "a value of two characters is not a folder";
    // A file of the test type stands in the folder's place, so opening it runs the marker with its
    // path.
    SetText(HKEY_CURRENT_USER, kShellFolders, "Personal", MakeFile(TestFolder() + "documents.corvotestfile"));
    Key(core::kSlotMyDocuments);
    EXPECT_NE(WaitForLog("documents.corvotestfile").find("documents.corvotestfile"), std::string::npos);
}

TEST_F(Dispatcher, MenuKeyShowsItemsWithMnemonicsAndRunsTheChosenOne) {
    SetKeyType("Search", 14);
    std::string menu = std::string(kSettingsKey) + "\\Search\\Menu";
    // Item00 is a program with mnemonic D, and Item01 a web site with mnemonic S.
    DWORD count = 2, program = 12, site = 13, d = 'D', s = 'S';
    SetUserValue(menu.c_str(), "TotalItems", REG_DWORD, &count, sizeof count);
    SetText(HKEY_CURRENT_USER, menu + "\\Item00", "Name", "Docs");
    SetText(HKEY_CURRENT_USER, menu + "\\Item00", "Location", "\"" + marker_ + "\" menu-program");
    SetUserValue((menu + "\\Item00").c_str(), "Type", REG_DWORD, &program, sizeof program);
    SetUserValue((menu + "\\Item00").c_str(), "Shortcut", REG_DWORD, &d, sizeof d);
    SetText(HKEY_CURRENT_USER, menu + "\\Item01", "Name", "Site");
    SetText(HKEY_CURRENT_USER, menu + "\\Item01", "Location", "http://corvo.test/menu-site");
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + marker_ + "\" \"%1\"");
    SetUserValue((menu + "\\Item01").c_str(), "Type", REG_DWORD, &site, sizeof site);
    SetUserValue((menu + "\\Item01").c_str(), "Shortcut", REG_DWORD, &s, sizeof s);
    Start();

    // While the menu runs, a timer reads its captions and picks the item by its mnemonic.
    static std::vector<std::string> captions;
    static HWND host;
    captions.clear();
    host = host_.Window();
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        // "#32768" is the class of popup menu windows, and MN_GETHMENU returns the menu shown in
        // one.
        HWND popup = FindWindowA("#32768", nullptr);
        HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            captions.push_back(text);
        }
        PostMessageA(host, WM_CHAR, 's', 0);
    });
    Key(0);
    // The engine adds each item's shortcut as a mnemonic in parentheses after its name.
    EXPECT_EQ(captions, (std::vector<std::string>{"Docs (&D)", "Site (&S)"}));
    EXPECT_NE(WaitForLog("menu-site").find("http://corvo.test/menu-site"), std::string::npos);
    // A single read confirms that choosing S did not also run the Docs program.
    EXPECT_EQ(WaitForLog("menu-program", 0).find("menu-program"), std::string::npos);
}

TEST_F(Dispatcher, EuroKeyTypesAltAndZeroOneTwoEightOnTheKeypad) {
    SetKeyType("Computer", 16);
    Start();
    static std::vector<std::pair<DWORD, bool>> seen;
    static std::atomic<bool> tagged{true};
    seen.clear();
    std::atomic<DWORD> threadId{0};
    // A low-level keyboard hook is called on the thread that installed it, and only while that
    // thread pumps messages, so the hook gets a thread and loop of its own.
    std::thread watcher([&] {
        HHOOK hook = SetWindowsHookExA(
            WH_KEYBOARD_LL,
            [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
                auto* key = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
                if (code == HC_ACTION) {
                    // An injected Alt can arrive as left Alt, so both count as VK_MENU in the
                    // comparison.
                    DWORD vk = key->vkCode == VK_LMENU ? VK_MENU : key->vkCode;
                    seen.push_back({vk, wParam == WM_KEYUP || wParam == WM_SYSKEYUP});
                    // Any event without the suite's tag in dwExtraInfo clears the flag, including
                    // real keyboard input during the test.
                    if (key->dwExtraInfo != core::kSuiteInputTag) tagged = false;
                }
                return CallNextHookEx(nullptr, code, wParam, lParam);
            },
            GetModuleHandleA(nullptr), 0);
        // Set only after the hook is installed; the loop below waits for it, so no key is pressed
        // before the hook sees it.
        threadId = GetCurrentThreadId();
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        UnhookWindowsHookEx(hook);
    });
    while (!threadId) Sleep(1);
    Key(1);
    // Gives the injected keys time to reach the hook before the watcher thread is stopped.
    Sleep(300);
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    // Joining also makes the hook thread's writes to seen and tagged visible here.
    watcher.join();
    const std::vector<std::pair<DWORD, bool>> expected = {
        {VK_MENU, false},   {VK_NUMPAD0, false}, {VK_NUMPAD0, true}, {VK_NUMPAD1, false}, {VK_NUMPAD1, true},
        {VK_NUMPAD2, false}, {VK_NUMPAD2, true}, {VK_NUMPAD8, false}, {VK_NUMPAD8, true}, {VK_MENU, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(tagged) << "the suite's own keys carry its tag";
}

// Run as Windows XP: Outlook Express is not offered to the Mail key on later families.
using DispatcherXp = Dispatcher;

TEST_F(DispatcherXp, OutlookExpressWindowIsOnlyBroughtForward) {
    // GetVersion's low word holds the major version in its low byte and the minor in its high
    // byte, so 0x0105 is 5.1.
    ASSERT_EQ(GetVersion() & 0xffff, 0x0105u) << "runs as Windows XP";
    char programFiles[MAX_PATH] = {};
    GetEnvironmentVariableA("ProgramFiles", programFiles, sizeof programFiles);
    std::string folder = std::string(programFiles) + "\\Outlook Express";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string program = folder + "\\msimn.exe";
    ASSERT_TRUE(CopyFileA(marker_.c_str(), program.c_str(), FALSE));
    // Slot 4 is the Mail key, here set to type 2.
    SetKeyType("Mail", 2);
    Start();
    HWND mail = MakeWindow("Outlook Express Browser Class", "Inbox");
    windows_.push_back(mail);
    Front("CorvoOther", "editor");
    Key(4);
    // A running Outlook Express window is brought to the front, and no new program starts within
    // 300 ms.
    EXPECT_EQ(GetForegroundWindow(), mail);
    EXPECT_EQ(WaitForLog("", 300), "");

    DestroyWindow(mail);
    Key(4);
    // With the window gone, the same press starts the copy named msimn.exe.
    EXPECT_NE(WaitForLog("msimn").find("msimn.exe"), std::string::npos);
    DeleteFileA(program.c_str());
    RemoveDirectoryA(folder.c_str());
}

class WebCapture : public Dispatcher {
protected:
    // A browser window with an address box holding the address.
    HWND Browser(const char* windowClass, const char* title, const char* address) {
        HWND browser = Front(windowClass, title);
        // A CBS_DROPDOWN combo box makes its own Edit child, which the engine reads as the page's
        // address.
        HWND combo = CreateWindowA("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 150, 100, browser,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
        EXPECT_NE(edit, nullptr);
        SetWindowTextA(edit, address);
        return browser;
    }
};

TEST_F(WebCapture, YesMakesThePageTheKeysWebSite) {
    Start();
    Browser("IEFrame", "Example Page", "http://corvo.test/captured");
    MessageBoxAnswer answer(IDYES);
    // State 3 picks the My Home key, stored under WWW, as the question shows.
    Key(core::kSlotShifted, 3);
    // The page's title follows the question after a newline.
    EXPECT_EQ(answer.Text(), "Do you want setup the Website Function of My Home key to \nExample Page");
    EXPECT_EQ(ReadKeyText("WWW\\WebSite", "Location"), "http://corvo.test/captured");
    EXPECT_EQ(ReadKeyText("WWW\\WebSite", "Name"), "Example Page");
    uint32_t type = 0;
    HKEY key;
    DWORD size = sizeof type;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\WWW").c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegQueryValueExA(key, "Type", nullptr, nullptr, reinterpret_cast<BYTE*>(&type), &size);
    RegCloseKey(key);
    // Type becomes 13, replacing the 12 set in SetUp, so the key now opens its web site.
    EXPECT_EQ(type, 13u);
    // The next press of the key opens the page with the registered browser.
    SetText(HKEY_LOCAL_MACHINE, std::string(kClasses) + "http\\shell\\open\\command", nullptr,
            "\"" + marker_ + "\" \"%1\"");
    Key(3);
    EXPECT_NE(WaitForLog("captured").find("http://corvo.test/captured"), std::string::npos);
}

TEST_F(WebCapture, UntitledPagesShowTheAddressAndNoChangesNothing) {
    Start();
    // An empty title puts the address in the question instead. The upper-case scheme is still
    // accepted as a web address.
    Browser("MozillaWindowClass", "", "HTTPS://corvo.test/untitled");
    MessageBoxAnswer answer(IDNO);
    Key(core::kSlotShifted, 0);
    EXPECT_EQ(answer.Text(), "Do you want setup the Website Function of Search key to \nHTTPS://corvo.test/untitled");
    // Answering No leaves the Search key's web site unset.
    EXPECT_EQ(ReadKeyText("Search\\WebSite", "Location"), "<none>");
}

// An address box holding anything but a web address (the key would later hand it to the
// shell, which runs files and other schemes): no question, nothing stored, the key as it was.
TEST_F(WebCapture, AnythingButAWebAddressChangesNothing) {
    Start();
    for (const char* address :
         {"corvotest://captured", "file:///C:/windows/system32/calc.exe", "C:\\windows\\system32\\calc.exe",
          "http://corvo.test/a\" -new-window \"C:\\evil", "http://corvo.test/a b"}) {
        SCOPED_TRACE(address);
        HWND browser = Browser("IEFrame", "Example Page", address);
        MessageBoxAnswer answer(IDYES);
        Key(core::kSlotShifted, 3);
        EXPECT_EQ(answer.Text(), "<none>");
        EXPECT_EQ(ReadKeyText("WWW\\WebSite", "Location"), "<none>");
        DWORD type = 0, size = sizeof type;
        EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\WWW").c_str(), "Type",
                               RRF_RT_REG_DWORD, nullptr, &type, &size),
                  ERROR_SUCCESS);
        // SetUp's type 12 is unchanged.
        EXPECT_EQ(type, 12u) << "the key keeps its own program";
        // Destroyed each round, so the next Front puts a fresh window and address box in front.
        DestroyWindow(browser);
    }
}

TEST_F(WebCapture, OtherWindowsAreLeftAlone) {
    Start();
    // An address box in a window whose class is not a known browser window is ignored: no
    // question, nothing stored.
    Browser("CorvoOther", "Notes", "http://corvo.test/not-a-browser");
    MessageBoxAnswer answer(IDYES);
    Key(core::kSlotShifted, 3);
    EXPECT_EQ(answer.Text(), "<none>");
    EXPECT_EQ(ReadKeyText("WWW\\WebSite", "Location"), "<none>");
}

}  // namespace
