#pragma once
// Resource ids of Vantora.dll that the code names. Strings 400 to 440 are the key
// names (400 + slot; slots 38 and 39 use 439 and 440).

// Strings
#define IDS_INFORMATION 77
#define IDS_SETUP_WEBSITE_QUESTION 79
#define IDS_KEY_NAME_FIRST 400

// Dialogs and their controls
#define IDD_BANNER 136
#define IDD_VOLUME 141
#define IDD_SWITCHER 153
#define IDC_VOLUME_MUTE 1007
#define IDC_VOLUME_SLIDER 1027
#define IDC_SWITCH_LIST 1045
