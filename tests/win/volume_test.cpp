// Mute and volume keys against Wine's mixer (a PulseAudio null sink), without any mixer,
// and on Vista and later through the playback device's endpoint volume.
#include <windows.h>

#include <commctrl.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "banner_text.h"
#include "endpoint_double.h"
#include "endpoint_level.h"
#include "engine_fixture.h"
#include "engine_windows.h"
#include "import_patch.h"
#include "protocol.h"
#include "test_host.h"

namespace {

constexpr DWORD kMute = MIXERCONTROL_CONTROLTYPE_MUTE;
constexpr DWORD kVolume = MIXERCONTROL_CONTROLTYPE_VOLUME;

int ReportedMajorVersion() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return static_cast<int>(info.dwMajorVersion);
}

class VolumeFixture : public EngineFixture {
protected:
    // One key press; returns what the banner says afterwards.
    std::string Press(WPARAM slot, LPARAM state = 0) {
        host_.Proc(core::kMsgKeyEvent, slot, state);
        AwaitBannerShowing();
        return WindowTextOf(FindBanner());
    }
    DWORD Read(DWORD type) {
        DWORD value = 0xdead;
        EXPECT_TRUE(mixer_.Read(type, value));
        return value;
    }

    MixerProbe mixer_;
};

// Run under a Windows version before Vista, with the test session's PulseAudio server.
class Mixer : public VolumeFixture {
protected:
    void SetUp() override {
        VolumeFixture::SetUp();
        ASSERT_LT(ReportedMajorVersion(), 6) << "run this suite as an older Windows";
        ASSERT_GT(mixerGetNumDevs(), 0u) << "no mixer: is the PulseAudio server of the test session running?";
        MIXERCONTROLA control{};
        ASSERT_TRUE(mixer_.Find(kVolume, control));
        ASSERT_EQ(control.Bounds.dwMinimum, 0u);
        ASSERT_EQ(control.Bounds.dwMaximum, 65535u);
        ASSERT_TRUE(mixer_.Write(kMute, 0));
        Start();
    }
};

TEST_F(Mixer, VolumeKeysMoveByAHundredthOfTheRange) {
    struct Case { DWORD before; WPARAM slot; DWORD after; const char* banner; };
    const Case cases[] = {
        {32768, core::kSlotVolumeUp, 33423, "Volume Up  51%"},
        {32768, core::kSlotVolumeDown, 32113, "Volume Down  49%"},
        {65535, core::kSlotVolumeUp, 65535, "Volume Up  100%"},   // stays at the maximum
        {65200, core::kSlotVolumeUp, 65535, "Volume Up  100%"},
        {0, core::kSlotVolumeDown, 0, "Volume Down  0%"},          // stays at the minimum
        {300, core::kSlotVolumeDown, 0, "Volume Down  0%"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer_.Write(kVolume, c.before));
        EXPECT_EQ(Press(c.slot), c.banner) << c.before;
        EXPECT_EQ(Read(kVolume), c.after) << c.before;
    }
}

TEST_F(Mixer, MuteTogglesAndTheBannerShowsTheNewState) {
    EXPECT_EQ(Press(core::kSlotMute), "Mute  On");  // the banner predicts the toggle that follows
    EXPECT_EQ(Read(kMute), 1u);
    EXPECT_EQ(Press(core::kSlotMute), "Mute  Off");
    EXPECT_EQ(Read(kMute), 0u);
}

// State 1: Windows changes the level itself, after the key reached the engine. The
// engine changes nothing; the banner shows the level Windows set, read again once
// Windows had the time to set it.
TEST_F(Mixer, StateOneChangesNothingAndShowsTheLevelWindowsSet) {
    ASSERT_TRUE(mixer_.Write(kVolume, 40000));
    EXPECT_EQ(Press(core::kSlotMute, 1), "Mute  On");
    EXPECT_EQ(Read(kMute), 0u);
    EXPECT_EQ(Press(core::kSlotVolumeUp, 1), "Volume Up  61%");
    ASSERT_TRUE(mixer_.Write(kVolume, 655 * 62));  // Windows' step
    PumpFor(500);
    EXPECT_EQ(WindowTextOf(FindBanner()), "Volume Up  62%");
    EXPECT_EQ(Press(core::kSlotVolumeDown, 1), "Volume Down  62%");
    EXPECT_EQ(Read(kVolume), 655u * 62);
    EXPECT_EQ(FindDialogWithChild(1027), nullptr) << "no volume window without its option";
    // Another key's text shown meanwhile is not overwritten by the late read.
    Press(core::kSlotVolumeUp, 1);
    EXPECT_EQ(Press(core::kSlotSleep, 1), "Sleep");
    PumpFor(500);
    EXPECT_EQ(WindowTextOf(FindBanner()), "Sleep");
}

TEST_F(Mixer, StateOneStillShowsTheVolumeWindowAtTheLevelWindowsSet) {
    host_.Pause();
    SetUserDword("Options", core::kOptionVolumeWindow);
    Start();
    ASSERT_TRUE(mixer_.Write(kVolume, 655 * 30));
    Press(core::kSlotVolumeUp, 1);
    HWND window = FindDialogWithChild(1027);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(mixer_.Write(kVolume, 655 * 31));  // Windows' step
    PumpFor(500);
    EXPECT_EQ(SendMessageA(GetDlgItem(window, 1027), TBM_GETPOS, 0, 0), 100 - 31);
    EXPECT_EQ(Read(kVolume), 655u * 31);
}

UINT g_refusedControl = 0;
decltype(&mixerSetControlDetails) g_realSetDetails = nullptr;
MMRESULT WINAPI RefuseOneControl(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags) {
    if (details && details->dwControlID == g_refusedControl) return MMSYSERR_ERROR;
    return g_realSetDetails(mixer, details, flags);
}

// A mute control that reads but refuses the write is there: the Mute key must not take
// the volume to its minimum instead, which the user could not undo with it.
TEST_F(Mixer, AMuteControlThatRefusesTheWriteLeavesTheVolume) {
    MIXERCONTROLA mute{};
    ASSERT_TRUE(mixer_.Find(kMute, mute));
    g_refusedControl = mute.dwControlID;
    ImportPatch patch(GetModuleHandleA("Vantora.dll"), "winmm.dll", "mixerSetControlDetails",
                      reinterpret_cast<void*>(&RefuseOneControl));
    ASSERT_TRUE(patch.Active());
    g_realSetDetails = reinterpret_cast<decltype(&mixerSetControlDetails)>(patch.Original());
    ASSERT_TRUE(mixer_.Write(kVolume, 40000));
    Press(core::kSlotMute);
    Press(core::kSlotMute);
    EXPECT_EQ(Read(kVolume), 40000u);
    EXPECT_EQ(Read(kMute), 0u);
}

TEST_F(Mixer, VolumeWindowFollowsTheMixerAndClosesItself) {
    host_.Pause();
    SetUserDword("Options", core::kOptionVolumeWindow);
    Start();
    ASSERT_TRUE(mixer_.Write(kVolume, 655 * 30));
    ASSERT_TRUE(mixer_.Write(kMute, 1));
    Press(core::kSlotVolumeUp);
    HWND window = FindDialogWithChild(1027);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND slider = GetDlgItem(window, 1027);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 100 - 31);  // loud at the top
    EXPECT_EQ(SendMessageA(GetDlgItem(window, 1007), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(GetDlgItem(window, 1007), BM_CLICK, 0, 0);  // the Mute box toggles the mixer
    EXPECT_EQ(Read(kMute), 0u);

    // Moving the slider to the top (a finished move, not a thumb drag) moves the mixer by
    // the 69 steps between the levels.
    SendMessageA(slider, TBM_SETPOS, TRUE, 0);
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(Read(kVolume), 655u * 31);
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(Read(kVolume), 655u * 100);

    // A second press refreshes the open window instead of opening another.
    Press(core::kSlotVolumeDown);
    PumpFor(100);
    EXPECT_EQ(FindDialogWithChild(1027), window);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 1);
    PumpFor(3400);
    EXPECT_FALSE(IsWindow(window));
}

// Run with no sound server at all: Wine then offers no mixer.
class NoMixer : public VolumeFixture {
protected:
    void SetUp() override {
        VolumeFixture::SetUp();
        ASSERT_LT(ReportedMajorVersion(), 6) << "run this suite as an older Windows";
        ASSERT_EQ(mixerGetNumDevs(), 0u);
        Start();
    }
};

TEST_F(NoMixer, KeysChangeNothingAndTheBannerShowsTheFailureValues) {
    EXPECT_EQ(Press(core::kSlotMute), "Mute  Off");
    EXPECT_EQ(Press(core::kSlotVolumeUp), "Volume Up  1%");
    EXPECT_EQ(Press(core::kSlotVolumeDown), "Volume Down  0%");
    DWORD value = 0;
    EXPECT_FALSE(mixer_.Read(kVolume, value));
}

TEST_F(NoMixer, VolumeWindowDisablesWhatItCannotRead) {
    host_.Pause();
    SetUserDword("Options", core::kOptionVolumeWindow);
    Start();
    Press(core::kSlotMute);
    HWND window = FindDialogWithChild(1027);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 1027)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 1007)));
}

// Run as Windows 98: the speakers record of start-up serves the state-1 presses, which
// only even out to one-percent steps a change made elsewhere.
class Speakers : public VolumeFixture {
protected:
    void SetUp() override {
        VolumeFixture::SetUp();
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        GetVersionExA(&info);
        ASSERT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS)) << "run this suite as Windows 98";
        ASSERT_GT(mixerGetNumDevs(), 0u) << "no mixer: is the PulseAudio server of the test session running?";
        Start();
    }
};

TEST_F(Speakers, StatePressesStepFromTheLastLevel) {
    struct Case { DWORD before; WPARAM slot; const char* banner; DWORD after; };
    const Case cases[] = {
        {27000, core::kSlotVolumeUp, "Volume Up  42%", 27524},      // read 41, a jump from 0: 41 + 1
        {27524, core::kSlotVolumeDown, "Volume Down  42%", 27524},  // read 42 = last: nothing written
        {28500, core::kSlotVolumeDown, "Volume Down  41%", 26869},  // read 43, 1 from last 42: 42 - 1
        {65535, core::kSlotVolumeUp, "Volume Up  100%", 65535},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer_.Write(kVolume, c.before));
        EXPECT_EQ(Press(c.slot, 1), c.banner) << c.before;
        EXPECT_EQ(Read(kVolume), c.after) << c.before;
    }
}

// Wine as itself reports Windows 7 (family 128): the keys, the banner and the volume
// window work on the default playback device's endpoint volume.
class VolumeVista : public VolumeFixture {
protected:
    void SetUp() override {
        VolumeFixture::SetUp();
        ASSERT_EQ(ReportedMajorVersion(), 6);
    }
    // No WM_APPCOMMAND left anywhere in this thread's queue.
    static bool NoCommandPosted() {
        MSG msg;
        return !PeekMessageA(&msg, nullptr, WM_APPCOMMAND, WM_APPCOMMAND, PM_REMOVE);
    }
};

TEST_F(VolumeVista, KeysSetTheNextLevelAndTheBannerShowsIt) {
    Start();
    EndpointDouble endpoint;
    ASSERT_TRUE(endpoint.Active());
    constexpr float kNone = -1.0f;
    struct Case { float before; WPARAM slot; LPARAM state; const char* banner; float asked; };
    const Case cases[] = {
        {0.42f, core::kSlotVolumeUp, 0, "Volume Up  43%", 0.43f},
        {0.42f, core::kSlotVolumeDown, 0, "Volume Down  41%", 0.41f},
        {1.0f, core::kSlotVolumeUp, 0, "Volume Up  100%", 1.0f},
        {0.0f, core::kSlotVolumeDown, 0, "Volume Down  0%", 0.0f},
        // State 1: Windows changes the level itself; the banner shows it as read.
        {0.42f, core::kSlotVolumeUp, 1, "Volume Up  42%", kNone},
        {0.42f, core::kSlotVolumeDown, 1, "Volume Down  42%", kNone},
    };
    for (const Case& c : cases) {
        endpoint.level = c.before;
        endpoint.levelsSet.clear();
        EXPECT_EQ(Press(c.slot, c.state), c.banner) << c.before;
        if (c.asked == kNone) {
            EXPECT_TRUE(endpoint.levelsSet.empty()) << c.banner;
        } else {
            ASSERT_EQ(endpoint.levelsSet.size(), 1u) << c.banner;
            EXPECT_FLOAT_EQ(endpoint.levelsSet[0], c.asked) << c.banner;
        }
        EXPECT_EQ(endpoint.references, 0) << "the endpoint is let go after each use";
        EXPECT_TRUE(NoCommandPosted()) << c.banner;
    }
    EXPECT_EQ(endpoint.mutesSet.size(), 0u);
}

// A press while the banner is up is shown at the next tick of the banner's running
// timer, but one whose text reads the level Windows sets after the key still waits the
// whole delay: a tick already due when the key came must not read the old level.
TEST_F(VolumeVista, WhileTheBannerIsUpTheLevelWindowsSetsIsReadAfterTheWholeDelay) {
    Start();
    EndpointDouble endpoint;
    ASSERT_TRUE(endpoint.Active());
    endpoint.level = 0.40f;
    ASSERT_EQ(Press(core::kSlotVolumeUp, 1), "Volume Up  40%");
    HWND banner = FindBanner();
    bool judged = false;
    // A stall of the delay's length between the key and the look at the queue would
    // leave nothing to judge: then once more.
    for (int attempt = 0; attempt < 5 && !judged; ++attempt) {
        Sleep(2 * core::kBannerShowDelayMs);  // a tick of the running timer is due
        endpoint.level = 0.42f;
        const DWORD start = GetTickCount();
        host_.Proc(core::kMsgKeyEvent, core::kSlotVolumeUp, 1);
        MSG msg;
        while (PeekMessageA(&msg, banner, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&msg);
        judged = GetTickCount() - start < core::kBannerShowDelayMs / 2;
        endpoint.level = 0.43f;  // Windows' step, a moment after the key
        ASSERT_TRUE(AwaitBannerShowing());
        if (judged) {
            EXPECT_EQ(WindowTextOf(banner), "Volume Up  43%");
        }
    }
    EXPECT_TRUE(judged);
}

TEST_F(VolumeVista, MuteTogglesTheEndpointAndTheBannerShowsTheNewState) {
    Start();
    HWND front = MakeWindow("volume target");
    ASSERT_TRUE(BringToFront(front));
    EndpointDouble endpoint;
    ASSERT_TRUE(endpoint.Active());
    EXPECT_EQ(Press(core::kSlotMute), "Mute  On");
    EXPECT_EQ(Press(core::kSlotMute), "Mute  Off");
    EXPECT_EQ(endpoint.mutesSet, (std::vector<BOOL>{TRUE, FALSE}));
    // State 1: Windows toggles; the banner tells what the toggle gives.
    EXPECT_EQ(Press(core::kSlotMute, 1), "Mute  On");
    EXPECT_EQ(endpoint.mutesSet.size(), 2u);
    EXPECT_TRUE(endpoint.levelsSet.empty());
    EXPECT_EQ(endpoint.references, 0);
    EXPECT_TRUE(NoCommandPosted());
    DestroyWindow(front);
}

TEST_F(VolumeVista, AnEndpointThatRefusesTheLevelLeavesItToWindows) {
    Start();
    EndpointDouble endpoint;
    ASSERT_TRUE(endpoint.Active());
    endpoint.levelSettable = false;  // as Wine's own endpoint does
    struct Case { WPARAM slot; LPARAM command; };
    for (const Case& c : {Case{core::kSlotVolumeUp, 0xa0000}, Case{core::kSlotVolumeDown, 0x90000}}) {
        Press(c.slot);
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, host_.Window(), WM_APPCOMMAND, WM_APPCOMMAND, PM_REMOVE)) << c.slot;
        EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(host_.Window()));
        EXPECT_EQ(msg.lParam, c.command);
        EXPECT_TRUE(NoCommandPosted()) << "one command per press";
    }
}

TEST_F(VolumeVista, VolumeWindowWorksOnTheEndpoint) {
    SetUserDword("Options", core::kOptionVolumeWindow);
    Start();
    EndpointDouble endpoint;
    ASSERT_TRUE(endpoint.Active());
    endpoint.level = 0.30f;
    endpoint.muted = TRUE;
    Press(core::kSlotVolumeUp);
    HWND window = FindDialogWithChild(1027);
    ASSERT_NE(window, nullptr);
    HWND slider = GetDlgItem(window, 1027);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 100 - 31);
    EXPECT_EQ(SendMessageA(GetDlgItem(window, 1007), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(GetDlgItem(window, 1007), BM_CLICK, 0, 0);
    EXPECT_EQ(endpoint.mutesSet, (std::vector<BOOL>{FALSE}));
    SendMessageA(slider, TBM_SETPOS, TRUE, 0);
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    ASSERT_FALSE(endpoint.levelsSet.empty());
    EXPECT_FLOAT_EQ(endpoint.levelsSet.back(), 1.0f);
    EXPECT_EQ(endpoint.references, 0);
    DestroyWindow(window);
}

// Wine's own endpoint, only read: it refuses new levels and mutes only in-process.
TEST_F(VolumeVista, BannerShowsWhatTheSystemsEndpointReads) {
    float scalar = -1.0f;
    BOOL muted = FALSE;
    {
        HRESULT com = CoInitialize(nullptr);
        IMMDeviceEnumerator* devices = nullptr;
        IMMDevice* device = nullptr;
        IAudioEndpointVolume* volume = nullptr;
        if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                       __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices))) &&
            SUCCEEDED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &device)) &&
            SUCCEEDED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr,
                                       reinterpret_cast<void**>(&volume)))) {
            if (FAILED(volume->GetMasterVolumeLevelScalar(&scalar)) || FAILED(volume->GetMute(&muted))) scalar = -1;
        }
        if (volume) volume->Release();
        if (device) device->Release();
        if (devices) devices->Release();
        if (SUCCEEDED(com)) CoUninitialize();
    }
    ASSERT_GE(scalar, 0.0f) << "no playback endpoint: is the PulseAudio server of the test session running?";
    Start();
    std::string level = std::to_string(core::EndpointLevel(scalar)) + "%";
    EXPECT_EQ(Press(core::kSlotVolumeUp, 1), "Volume Up  " + level);
    EXPECT_EQ(Press(core::kSlotVolumeDown, 1), "Volume Down  " + level);
    EXPECT_EQ(Press(core::kSlotMute, 1), muted ? "Mute  Off" : "Mute  On");
}

}  // namespace
