// Benchmark, not a test: the engine's time for one banner-only key event (the press of
// Sleep, whose action runs on the release) next to an empty message round trip to the
// same window, printed as a ratio.
#include <windows.h>

#include <cstdio>

#include "engine_windows.h"
#include "protocol.h"
#include "test_host.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main() {
    if (!LoadHookDouble("hookdouble")) return 1;
    ClearSettings();
    TestHost host;
    if (!host.Loaded()) return 1;
    host.Init();
    host.Pump();
    constexpr int kRounds = 200;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);

    host.Proc(core::kMsgKeyEvent, core::kSlotSleep, 0);  // the banner exists from here on
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kRounds; ++i) host.Proc(core::kMsgKeyEvent, core::kSlotSleep, 0);
    QueryPerformanceCounter(&end);
    double banner = Seconds(start, end, frequency) / kRounds;

    QueryPerformanceCounter(&start);
    for (int i = 0; i < kRounds; ++i) SendMessageA(host.Window(), WM_NULL, 0, 0);
    QueryPerformanceCounter(&end);
    double roundTrip = Seconds(start, end, frequency) / kRounds;

    std::printf("banner-only key event: %.1f us; empty message round trip: %.2f us; ratio %.0f\n", banner * 1e6,
                roundTrip * 1e6, roundTrip > 0 ? banner / roundTrip : 0.0);
    host.Pause();
    ClearSettings();
    return 0;
}
