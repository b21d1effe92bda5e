#pragma once
// Where the well-known programs live, and which browser and mail program the user has.
#include <windows.h>

#include "key_tables.h"
#include "records.h"

namespace engine {

// At start-up: the key, function and offer tables, and the defaults of the Search, WWW
// and Mail keys.
void BuildKeyTables();
// The registered browser: its kind (6, 7 or 0) and its command line in buffer.
int FindBrowserCommand(const core::KeyTable& keys, const core::FunctionTable& functions, char* buffer, DWORD size);
// The same kind, with the browser's command as registered in buffer (neither cleaned nor
// upper-cased), for starting the browser exactly.
int BrowserCommandAsRegistered(const core::KeyTable& keys, const core::FunctionTable& functions, char* buffer,
                               DWORD size);
// The registered mail program's kind (2, 3, 4, 5 or 0).
int FindMailKind();
// The program files, Windows and system directories and the family code.
core::MachineFacts GatherMachineFacts();

}  // namespace engine
