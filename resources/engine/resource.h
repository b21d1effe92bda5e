#pragma once
// Resource ids of Vantora.dll that the code names. Strings 400 to 440 are the key
// names (400 + slot; slots 38 and 39 use 439 and 440).

// Strings
#define IDS_INFORMATION 77
#define IDS_SETUP_WEBSITE_QUESTION 79
#define IDS_KEY_NAME_FIRST 400
