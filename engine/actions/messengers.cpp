// The messenger table and the scan for installed messengers at start-up.
#include "actions/messengers.h"

#include <string>

#include "actions/media_players.h"
#include "command_line.h"
#include "key_tables.h"
#include "settings_store.h"
#include "settings_values.h"
#include "state/engine_state.h"

namespace engine {

namespace {

// Buffer for machine text values. A failed read gives an empty string.
constexpr size_t kLocationBytes = 100;
constexpr uint32_t kDefaultStatusChoice = 7;

std::string MachineText(const char* key, const char* value) {
    char buffer[kLocationBytes];
    if (!common::ReadMachineSetting(key, value, buffer, sizeof buffer, common::ValueKind::Text)) return {};
    return buffer;
}

// Same installed test as for players, but with no environment expansion and no version range.
bool MessengerInstalled(const core::PlayerRow& row) {
    std::string program(core::FieldText(row.program));
    if (row.flags & core::kPlayerProgramIsFile) return FileOpens(program.c_str());
    char command[core::kRegistryTextBytes];
    if (!common::ReadMachineSetting(program.c_str(), nullptr, command, sizeof command, common::ValueKind::Text) ||
        command[0] == 0)
        return false;
    core::ProgramFromCommandLine(command, sizeof command);
    return FileOpens(command);
}

}  // namespace

void ScanInstalledMessengers(core::KeyRecord& record) {
    char root[512];
    common::BuildSettingsKeyPath(root, sizeof root);
    // Without a stored row the first row counts, so the first installed messenger is taken.
    record.active = 0;
    common::ReadUserSetting(root, "MessengerSelect", &record.active, sizeof record.active, common::ValueKind::Dword);
    // The status starts from the current selection and is replaced by a stored value when present.
    // A 0 from either becomes kDefaultStatusChoice.
    uint32_t status = static_cast<uint32_t>(g_engine.statusSelection);
    common::ReadUserSetting(root, "MessStatusSelect", &status, sizeof status, common::ValueKind::Dword);
    g_engine.statusSelection = static_cast<int>(status == 0 ? kDefaultStatusChoice : status);

    record.candidateCount = 0;
    bool listed = false;
    for (int r = core::kMessengerFirstRow; r <= core::kMessengerLastRow; ++r) {
        const core::PlayerRow& row = g_engine.messengers.rows[r];
        if (core::FieldText(row.program).empty() || !MessengerInstalled(row)) continue;
        record.candidates[record.candidateCount++] = r;
        if (r == record.active) listed = true;
    }
    // A stored row that wasn't found installed gives way to the first installed messenger.
    if (!listed && record.candidateCount > 0) record.active = record.candidates[0];
    // A nonzero pending is kept. BuildMessengerTable clears the record first, so at start-up
    // pending follows active.
    if (record.pending == 0) record.pending = record.active;
}

void BuildMessengerTable() {
    // The Program Files directory and the Skype path come from machine settings, each empty when
    // missing.
    core::BuildMessengers(g_engine.messengers,
                          MachineText("software\\microsoft\\windows\\currentversion", "ProgramFilesDir"),
                          MachineText("SOFTWARE\\Skype\\Phone", "SkypePath"));
    g_engine.messengerSelection = {};
    g_engine.messengerSelection.slot = core::kMessengerSelectionSlot;
    ScanInstalledMessengers(g_engine.messengerSelection);
}

}  // namespace engine
