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

// The settings sheet and its key assignment pages (sheet.rc). The option pages' ids
// are in their own section.
#define IDI_SHEET 106
#define IDI_TAB_MEDIA 121
#define IDI_TAB_CALCULATOR 122
#define IDI_TAB_MAIL 123
#define IDI_TAB_COMPUTER 124
#define IDI_TAB_SEARCH 125
#define IDI_TAB_HOME 126
#define IDI_TAB_WEB 127
#define IDI_TAB_SLEEP 128
#define IDD_KEY_PAGE 101
#define IDD_MENU_ITEM 118
#define IDC_KEY_FIXED_NAME 1001
#define IDC_KEY_FIXED_LOCATION 1002
#define IDC_KEY_FUNCTIONS 1012
#define IDC_KEY_BROWSE 1013
#define IDC_KEY_MENU_ADD 1014
#define IDC_KEY_MENU_REMOVE 1015
#define IDC_KEY_MENU_CHANGE 1016
#define IDC_KEY_MENU_LIST 1017
#define IDC_KEY_NAME 1018
#define IDC_KEY_LOCATION 1019
#define IDC_KEY_PROMPT 1021
#define IDC_KEY_NAME_LABEL 1028
#define IDC_KEY_LOCATION_LABEL 1029
#define IDC_MENU_ITEM_SHORTCUT 1001
#define IDS_SELECT_PROGRAM 31
#define IDS_WEB_SITE_HINT 58
#define IDS_BROWSE 59
#define IDS_NAME_MISSING 78
#define IDS_WARNING 80
#define IDS_SHORTCUT_USED 81
