// Cost of the hook procedure's work per key event (map, track, post) next to an empty
// PostMessage to the same window. Prints figures and their ratio; asserts nothing.
#include <windows.h>

#include <cstdio>

#include "key_event_sink.h"
#include "protocol.h"

namespace {

constexpr int kBatch = 5000;  // below the 10000 messages a queue holds
constexpr int kBatches = 40;

void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Runs body kBatch times per batch, draining the queue between batches (not timed);
// returns nanoseconds per call.
template <typename Body>
double Measure(Body body) {
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    double total = 0;
    for (int b = 0; b < kBatches; ++b) {
        QueryPerformanceCounter(&from);
        for (int i = 0; i < kBatch; ++i) body(i);
        QueryPerformanceCounter(&to);
        total += Seconds(from, to, frequency);
        Drain();
    }
    return total * 1e9 / (static_cast<double>(kBatch) * kBatches);
}

}  // namespace

int main() {
    HWND window = CreateWindowA("STATIC", "bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!window) return 1;
    ostrel::KeyEventSink sink;
    sink.Configure(window, core::KeyMap{});

    // The hook procedure's work, then the posts the hook thread makes after it returns.
    auto Event = [&](int i, const KBDLLHOOKSTRUCT& key) {
        sink.OnKeyEvent(i & 1 ? WM_KEYUP : WM_KEYDOWN, key);
        sink.Deliver(true);
    };
    KBDLLHOOKSTRUCT mail{};
    mail.vkCode = VK_LAUNCH_MAIL;
    KBDLLHOOKSTRUCT letter{};
    letter.vkCode = 'A';

    // Warm up both paths once.
    Measure([&](int i) { Event(i, mail); });

    double empty = Measure([&](int) { PostMessageA(window, core::kMsgKeyEvent, 4, 0); });
    double mapped = Measure([&](int i) { Event(i, mail); });
    double unmapped = Measure([&](int i) { Event(i, letter); });

    std::printf("empty PostMessage:                    %8.1f ns/event\n", empty);
    std::printf("hook work, mapped key (map + post):   %8.1f ns/event  ratio %.2f\n", mapped, mapped / empty);
    std::printf("hook work, ordinary key (map only):   %8.1f ns/event  ratio %.2f\n", unmapped, unmapped / empty);
    DestroyWindow(window);
    return 0;
}
