// Builds the key, function and offer tables at start-up and gives the Search, WWW and
// Mail keys their defaults from the registered browser and mail program.
#include "state/discovery.h"

#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "settings_store.h"
#include "settings_values.h"
#include "state/engine_state.h"

namespace engine {

namespace {

// This key, read under the machine root, holds "ProgramFilesDir".
constexpr char kCurrentVersionKey[] = "software\\microsoft\\windows\\currentversion";
// A directory of this many bytes or more is treated as missing and comes back empty.
constexpr size_t kDirectoryBytes = 100;

// It takes GetWindowsDirectoryA or GetSystemDirectoryA. A zero or too-long length yields an empty
// string, not a cut path.
std::string Directory(UINT (WINAPI* get)(LPSTR, UINT)) {
    char buffer[kDirectoryBytes] = {};
    UINT length = get(buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer) : std::string();
}

std::string ProgramFilesDir() {
    char buffer[kDirectoryBytes];
    if (!common::ReadMachineSetting(kCurrentVersionKey, "ProgramFilesDir", buffer, sizeof buffer,
                                    common::ValueKind::Text))
        return {};
    return buffer;
}

// "<protocol>\shell\<default verb or open>\command"
std::string ProtocolCommandKey(const char* protocol) {
    // The verb starts zeroed, so an unread default gives DefaultVerb nothing and it picks "open":
    // "http" becomes "http\shell\open\command".
    char verb[core::kRegistryTextBytes] = {};
    std::string shell = std::string(protocol) + "\\shell";
    common::ReadClassSetting(shell.c_str(), nullptr, verb, sizeof verb, common::ValueKind::Text);
    return shell + "\\" + std::string(core::DefaultVerb(verb)) + "\\command";
}

// The registered command of a protocol, upper-cased.
void ReadProtocolCommand(const char* protocol, char* buffer, DWORD size) {
    std::string key = ProtocolCommandKey(protocol);
    // The buffer is cleared first, so a failed read leaves an empty, terminated command.
    std::memset(buffer, 0, size);
    common::ReadClassSetting(key.c_str(), nullptr, buffer, size, common::ValueKind::Text);
    core::UpperAscii(buffer, size);
}

// The active and pending functions are set alike, and the choice is written to the store.
void SetChoice(unsigned slot, int32_t function) {
    core::KeyRecord& key = g_engine.keys.keys[slot];
    key.active = function;
    key.pending = function;
    common::WriteKeyType(slot, function);
}

int32_t FirstCandidate(const core::KeyRecord& key) { return key.candidates[0]; }

}  // namespace

int FindBrowserCommand(const core::KeyTable& keys, const core::FunctionTable& functions, char* buffer, DWORD size) {
    // A null or empty buffer gives kind 0 and writes nothing.
    if (buffer == nullptr || size == 0) return 0;
    int32_t active = keys.keys[3].active;
    // When slot 3, the WWW key, already holds Internet Explorer or Netscape, the command comes
    // from that function's location and is cut to its program; otherwise the http command is read.
    if (active == core::kFnInternetExplorer || active == core::kFnNetscape) {
        std::string key(core::FieldText(functions.functions[active].location));
        common::ReadMachineSetting(key.c_str(), nullptr, buffer, size, common::ValueKind::Text);
        core::ProgramFromCommandLine(buffer, size);
        return active;
    }
    ReadProtocolCommand("http", buffer, size);
    return core::BrowserKindFromCommand(buffer);
}

int BrowserCommandAsRegistered(const core::KeyTable& keys, const core::FunctionTable& functions, char* buffer,
                               DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    std::memset(buffer, 0, size);
    int32_t active = keys.keys[3].active;
    if (active == core::kFnInternetExplorer || active == core::kFnNetscape) {
        std::string key(core::FieldText(functions.functions[active].location));
        common::ReadMachineSetting(key.c_str(), nullptr, buffer, size, common::ValueKind::Text);
        return active;
    }
    std::string key = ProtocolCommandKey("http");
    common::ReadClassSetting(key.c_str(), nullptr, buffer, size, common::ValueKind::Text);
    // The upper-cased copy leaves the buffer as registered. strnlen keeps the length inside the
    // copy when the text fills it with no terminator.
    std::vector<char> upper(buffer, buffer + size);
    core::UpperAscii(upper.data(), upper.size());
    return core::BrowserKindFromCommand(std::string_view(upper.data(), strnlen(upper.data(), upper.size())));
}

int FindMailKind() {
    char command[core::kRegistryTextBytes];
    ReadProtocolCommand("mailto", command, sizeof command);
    return core::MailKindFromCommand(command);
}

void SettleDefaultKeys() {
    core::KeyRecord* keys = g_engine.keys.keys;
    // Only a key with no active function (0) gets a default, so a stored choice stays.
    if (keys[3].active == 0) {
        char command[core::kRegistryTextBytes];
        int kind = FindBrowserCommand(g_engine.keys, g_engine.functions, command, sizeof command);
        // An unrecognised browser (kind 0) falls back to the key's first candidate.
        SetChoice(3, kind != 0 ? kind : FirstCandidate(keys[3]));
    }
    if (keys[0].active == 0) SetChoice(0, core::kFnDefaultSearch);
    if (keys[4].active == 0) {
        int kind = FindMailKind();
        SetChoice(4, kind != 0 ? kind : FirstCandidate(keys[4]));
    }
}

core::MachineFacts GatherMachineFacts() {
    core::MachineFacts facts;
    facts.osFamily = g_engine.osFamily;
    facts.programFiles = ProgramFilesDir();
    facts.windowsDir = Directory(GetWindowsDirectoryA);
    facts.systemDir = Directory(GetSystemDirectoryA);
    return facts;
}

void BuildKeyTables() {
    // Order matters: functions need the machine facts, and the records need the http command key.
    // Candidates come from the offers and functions, and the defaults come last because they read
    // candidates and function locations.
    core::BuildFunctions(g_engine.functions, GatherMachineFacts());
    core::BuildOffers(g_engine.offers, g_engine.osFamily);
    core::InitKeyRecords(g_engine.keys, ProtocolCommandKey("http"));
    for (unsigned slot = 0; slot < core::kSlotEmpty; ++slot)
        common::RebuildKeyCandidates(g_engine.keys, slot, g_engine.offers, g_engine.functions, g_engine.osFamily);
    SettleDefaultKeys();
}

}  // namespace engine
