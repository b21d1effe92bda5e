#pragma once
// What every icon of the suite in the notification area depends on: its size at the
// system's display scale, and whether the task bar is light or dark.
#include <cstdint>

namespace core {

// The small-icon size at a DPI: 16 pixels at 96 DPI (100 %), 20 at 120, 24 at 144, 32
// at 192, rounded to the nearest pixel; an unknown DPI (0) counts as 96. The icons hold
// 16, 20, 24 and 32 pixels; Windows scales the nearest one for other scales.
int SmallIconSizeForDpi(uint32_t dpi);

// The theme value "SystemUsesLightTheme" under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize.
inline constexpr char kPersonalizeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr char kLightTaskbarValue[] = "SystemUsesLightTheme";
// Whether the task bar is light: only a stored non-zero DWORD says so. Without the
// value (Windows 10 before version 1903, whose task bar is always dark, and the glass
// task bars of Windows 7 and 8) it is dark.
bool TaskbarIsLight(bool foundDword, uint32_t value);

// The setting name that comes with WM_SETTINGCHANGE when the user changes the colours of
// Windows' own parts (light or dark mode among them).
inline constexpr char kThemeChangeSetting[] = "ImmersiveColorSet";

}  // namespace core
