#pragma once
// Resource and control identifiers of Belmor.exe. The numbers are fixed: the engine,
// the keyboard hook library and outside senders use the same ones.

// Dialogs
#define IDD_BELMOR 102

// Icons
#define IDI_BELMOR 128
#define IDI_BELMOR_ALT 179

// Bitmaps
#define IDB_KEYBOARD 202

// Menus
#define IDR_TRAY_MENU 201

// Strings
#define IDS_TRAY_TIP 200
#define IDS_NO_LIBRARY 2001
#define IDS_NO_FUNCTION 2002

// Commands of the tray menu
#define ID_TRAY_EXIT 30001
#define ID_TRAY_OPEN_SETTINGS 30002
