// Resource ids of Rindle.exe.
#pragma once
#define IDD_RINDLE_MAIN 101
#define IDC_PLAYER_PLACE 201
#define IDS_APPLICATION_NAME 100
