// The Messenger, Messenger Status and Webcam keys.
#include <objbase.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "com_ptr.h"
#include "command_line.h"
#include "key_tables.h"
#include "media_rules.h"
#include "os_family.h"
#include "other_windows.h"
#include "platform/automation_calls.h"
#include "platform/foreground.h"
#include "settings_store.h"
#include "state/engine_state.h"

namespace engine {

namespace {

// Size of the start-command buffer both before and after environment expansion. A longer command
// stops the start.
constexpr size_t kStartCommandBytes = 260;
constexpr DWORD kStatusPauseMs = 1000;
constexpr int kWindowsMessengerRow = 1;
constexpr int kCameraFunction = 50;
constexpr UINT kCameraSelectDevice = 32775;
// WM_COMMAND identifiers posted to a messenger window for the webcam. The first two are chosen by
// the program's build; the third goes to the other window class.
constexpr UINT kWebcamNewMessenger = 41086;
constexpr UINT kWebcamOldMessenger = 40274;
constexpr UINT kWebcamMsnMessenger = 40049;
constexpr DWORD kNewMessengerBuild = 3000;
// V-table slots of the messengers' automation interface (QueryInterface is 0).
constexpr size_t kSetStatusSlot = 29;
constexpr size_t kGetStatusSlot = 30;

// The two messengers' automation classes, each with the interface that carries the status.
constexpr CLSID kWindowsMessengerClass = {0xB69003B3, 0xC55E, 0x4B48, {0x83, 0x6C, 0xBC, 0x59, 0x46, 0xFC, 0x3B, 0x28}};
constexpr IID kWindowsMessengerInterface = {0xD50C3186, 0x0F89, 0x48F8, {0xB2, 0x04, 0x36, 0x04, 0x62, 0x9D, 0xEE, 0x10}};
constexpr CLSID kMsnMessengerClass = {0xF81CD990, 0x910B, 0x4BBF, {0x9C, 0xB3, 0x6A, 0x77, 0xF3, 0xD6, 0x97, 0xB3}};
constexpr IID kMsnMessengerInterface = {0x249E2D41, 0x44DD, 0x4D64, {0x9B, 0x6B, 0xD5, 0xFD, 0x76, 0xBD, 0x85, 0xB1}};

using GetStatusFn = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, int32_t*);
using SetStatusFn = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, int32_t);

// The messenger object, running, asked for its status interface; exactly S_OK at each step.
common::ComPtr<IUnknown> StatusInterface(const CLSID& cls, const IID& iid) {
    common::ComPtr<IUnknown> object;
    if (CoCreateInstance(cls, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                         IID_IUnknown, object.put_void()) != S_OK)
        return {};
    // The object is put into the running state before its interface is asked for. Any result other
    // than S_OK, including other success codes, gives an empty pointer.
    if (OleRun(object.get()) != S_OK) return {};
    common::ComPtr<IUnknown> status;
    if (object->QueryInterface(iid, status.put_void()) != S_OK) return {};
    return status;
}

// On the automation worker: the messenger's status, changed by the user's choice.
void ChangeStatusOfTheMessenger(uint32_t choice) {
    // The first class is tried first; the second only when the first gives no interface.
    common::ComPtr<IUnknown> messenger = StatusInterface(kWindowsMessengerClass, kWindowsMessengerInterface);
    if (!messenger) messenger = StatusInterface(kMsnMessengerClass, kMsnMessengerInterface);
    if (!messenger) return;
    // The first pointer-sized field of a COM object is its v-table, so the status methods are
    // taken from their slots and called directly, with the object as first argument.
    void** table = *reinterpret_cast<void***>(messenger.get());
    auto getStatus = reinterpret_cast<GetStatusFn>(table[kGetStatusSlot]);
    auto setStatus = reinterpret_cast<SetStatusFn>(table[kSetStatusSlot]);
    int32_t current = 0;
    // If the current status can't be read, nothing is set. The new status comes from the choice
    // and the current status together.
    if (FAILED(getStatus(messenger.get(), &current))) return;
    setStatus(messenger.get(), core::NextMessengerStatus(choice, current));
}

void ChangeMessengerStatus() {
    PauseInAction(kStatusPauseMs);
    // The messenger is another program that may have stopped answering.
    const auto choice = static_cast<uint32_t>(g_engine.statusSelection);
    // The choice is captured by value, so the worker never reads g_engine.
    // common::kAnswerTimeoutMs is the limit passed for the call.
    RunAutomationCall([choice] { ChangeStatusOfTheMessenger(choice); }, common::kAnswerTimeoutMs);
}

void StartMessenger() {
    const int64_t selected = g_engine.messengerSelection.active;
    // A selection outside the messenger rows, including the 0 left when nothing was stored or
    // installed, starts nothing.
    if (selected < core::kMessengerFirstRow || selected > core::kMessengerLastRow) return;
    const core::PlayerRow& row = g_engine.messengers.rows[selected];
    std::string program(core::FieldText(row.program));
    if (program.empty()) return;
    char command[kStartCommandBytes] = {};
    if (row.flags & core::kPlayerProgramIsFile) {
        // A path that can't fit with its terminator is refused rather than cut. Copying at most
        // size − 1 characters into the zeroed buffer keeps it terminated.
        if (program.size() >= sizeof command) return;
        program.copy(command, sizeof command - 1);
    } else if (!common::ReadMachineSetting(program.c_str(), nullptr, command, sizeof command,
                                           common::ValueKind::Text)) {
        return;
    }
    char expanded[kStartCommandBytes] = {};
    DWORD needed = ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    // As with players, a zero or oversized expansion count means failure or truncation, and
    // nothing is launched.
    if (needed == 0 || needed > sizeof expanded) return;
    // The expanded text is split into program and arguments, told whether it came from a file
    // path. The row's own arguments are then appended.
    core::ProgramCall call = core::ProgramOf(expanded, (row.flags & core::kPlayerProgramIsFile) != 0);
    core::AppendArguments(call, core::FieldText(row.arguments));
    LaunchProgram(call.program, call.arguments);
}

// The webcam command of Windows Messenger by its program's build number; a program
// without version information counts as a new one.
UINT WindowsMessengerWebcamCommand() {
    std::string path(core::FieldText(g_engine.messengers.rows[kWindowsMessengerRow].program));
    DWORD ignored = 0;
    // An empty path skips the version query and counts as the new build.
    DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return kWebcamNewMessenger;
    std::vector<char> data(size + 16, 0);
    void* block = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\", &block, &length) || !block || length < sizeof(VS_FIXEDFILEINFO))
        return kWebcamNewMessenger;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
    return info->dwFileVersionLS >= kNewMessengerBuild ? kWebcamNewMessenger : kWebcamOldMessenger;
}

// The webcam command goes to the foreground window only when it is that messenger's main or
// conversation window. Every other case, including a messenger running behind another window,
// falls through to the camera program.
void WebcamKey(const core::KeyRecord& record) {
    HWND front = GetForegroundWindow();
    std::string frontClass = common::WindowClass(front);
    if (FindWindowA("MSBLClass", nullptr)) {
        // The version lookup runs whenever the window exists, even if the foreground then doesn't
        // match.
        UINT command = WindowsMessengerWebcamCommand();
        if (frontClass == "IMWindowClass" || frontClass == "MSBLClass") {
            PostMessageA(front, WM_COMMAND, command, 0);
            return;
        }
    } else if (FindWindowA("MSBLWindowClass", nullptr)) {
        if (frontClass == "IMWindowClass" || frontClass == "MSBLWindowClass") {
            PostMessageA(front, WM_COMMAND, kWebcamMsnMessenger, 0);
            return;
        }
    }
    CameraProgram(record);
}

}  // namespace

// The key's active value must be a function code. Its location is expanded, stripped of quotes,
// and launched with the function's arguments.
void CameraProgram(const core::KeyRecord& record) {
    const int64_t f = record.active;
    if (!core::IsFunctionCode(f)) return;
    const core::FunctionRecord& function = g_engine.functions.functions[f];
    std::string path;
    // Nothing is launched when expansion fails or yields an empty path.
    if (!ExpandText(std::string(core::FieldText(function.location)), path) || path.empty()) return;
    core::ProgramCall call{core::PathWithoutQuotes(path), {}};
    core::AppendArguments(call, core::FieldText(function.arguments));
    HWND started = LaunchProgram(call.program, call.arguments);
    // Only the camera function on Windows 2000 gets the device-selection command, and only when
    // the launch returned a window.
    if (f == kCameraFunction && g_engine.osFamily == core::kOsWin2000 && started)
        PostMessageA(started, WM_COMMAND, kCameraSelectDevice, 0);
}

void MessengerKey(unsigned slot, HWND) {
    // The three slots are consecutive: offset 0 starts the messenger, 1 changes status, and the
    // rest goes to the webcam. The window argument is unused.
    if (slot < core::kSlotMessenger || slot > core::kSlotWebcam) return;
    const core::KeyRecord& record = g_engine.keys.keys[slot];
    switch (slot - core::kSlotMessenger) {
    case 0: StartMessenger(); break;
    case 1: ChangeMessengerStatus(); break;
    default: WebcamKey(record); break;
    }
}

}  // namespace engine
