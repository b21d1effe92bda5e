#pragma once
// Resource and control identifiers of Belmor.exe. The numbers are fixed: the engine,
// the keyboard hook library and outside senders use the same ones.

// Dialogs
#define IDD_BELMOR 102
#define IDD_MENU_ITEM 132

// Icons
#define IDI_BELMOR 128
#define IDI_BROWSE 136
#define IDI_BELMOR_ALT 179

// Pictures (PNG): the keyboard, and the picture of key slot s is 140 + s; each one drawn
// for 150 % is its id + IDB_SCALE_STEP, for 200 % its id + 2 * IDB_SCALE_STEP
#define IDB_KEYBOARD 202
#define IDB_KEY_FIRST 140
#define IDB_SCALE_STEP 1000

// Menus
#define IDR_TRAY_MENU 201

// Strings
#define IDS_TRAY_TIP 200
#define IDS_NO_LIBRARY 2001
#define IDS_NO_FUNCTION 2002
#define IDS_NAME_TOO_LONG 2003
#define IDS_LOCATION_TOO_LONG 2004
#define IDS_TARGET_TOO_LONG 2005
#define IDS_PATH_TOO_LONG 2006
#define IDS_MENU_ITEM_CHANGED 2007
#define IDS_SELECT_PROGRAM 31
#define IDS_SHIFT_CAPTURE 58
#define IDS_BROWSE 59
#define IDS_INFORMATION 77
#define IDS_GIVE_NAME 78
#define IDS_GIVE_LOCATION 2008
#define IDS_WARNING 80
#define IDS_SHORTCUT_USED 81
#define IDS_DEFAULT_FUNCTION 99
#define IDS_KEY_FIRST 400
#define IDS_DESCRIPTOR 500
#define IDS_FUNCTION 501
#define IDS_PROGRAM_LIST 502
#define IDS_WEB_ADDRESS 503
#define IDS_PROGRAM_PATH 504
#define IDS_STATUS_FIRST 505
#define IDS_SAVE 512
#define IDS_DESCRIPTION 513
#define IDS_MENU_ITEMS 514
#define IDS_NO_PLAYER 515
#define IDS_MEDIA_KEYS_NOTE 516

// Controls of the settings panel (dialog 102) and of the menu item editor (132)
#define IDC_SHORTCUT 1001
#define IDC_SAVE 1002
#define IDC_KEY_LIST 1007
#define IDC_FUNCTION_LIST 1008
#define IDC_ITEM_NAME 1009
#define IDC_LOCATION 1010
#define IDC_BROWSE 1014
#define IDC_MENU_ADD 1015
#define IDC_MENU_REMOVE 1016
#define IDC_MENU_MODIFY 1017
#define IDC_MENU_LIST 1018
#define IDC_CHOICE_LIST 1020
// Labels of the panel's fields: the picture carries their text, so they take no room;
// they give each field its name and access key, just before it in the tab order.
#define IDC_LABEL_KEY 1030
#define IDC_LABEL_FUNCTION 1031
#define IDC_LABEL_PATH 1032
#define IDC_LABEL_MENU 1033
#define IDC_LABEL_CHOICE 1034

// Commands of the tray menu
#define ID_TRAY_EXIT 30001
#define ID_TRAY_OPEN_SETTINGS 30002
// The engine's settings sheet: the host's command 40002, as other senders use it too.
#define ID_TRAY_ENGINE_SETTINGS 40002
// The panel's button to the same sheet sends the same command.
#define IDC_ENGINE_SETTINGS 40002
