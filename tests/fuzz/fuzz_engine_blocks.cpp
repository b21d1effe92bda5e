// Blocks 7 (key table) and 13 (function table) as the host may send them: any bytes.
// The engine stores them as sent; what it then derives from them through core stays
// inside the tables: the active function of every key, its text fields read up to
// their end when not terminated, the candidates rebuilt from the offers, the command
// that plays a preset, and the browser and mail kinds of a stored command.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "candidates.h"
#include "command_line.h"
#include "media_rules.h"
#include "records.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct AnyMachine : core::Availability {
    bool RegistryCommandExists(std::string_view key) const override { return key.size() % 2 == 1; }
    bool FileExists(std::string_view path) const override { return !path.empty(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    static core::KeyTable keys;
    static core::FunctionTable functions;
    static core::OfferLists offers;
    // Short inputs fill a few records densely; the rest of each table keeps its pattern.
    std::memset(&keys, in.ConsumeIntegral<uint8_t>(), sizeof keys);
    std::memset(&functions, in.ConsumeIntegral<uint8_t>(), sizeof functions);
    std::memset(&offers, 0, sizeof offers);
    const int family = in.ConsumeIntegral<int>();
    const size_t slot = in.ConsumeIntegralInRange<size_t>(0, core::kSlotCount - 1);
    const size_t code = in.ConsumeIntegralInRange<size_t>(0, core::kFunctionCount - 1);
    std::string bytes = in.ConsumeBytesAsString(sizeof(core::KeyRecord));
    std::memcpy(&keys.keys[slot], bytes.data(), bytes.size());
    bytes = in.ConsumeBytesAsString(sizeof(core::FunctionRecord));
    std::memcpy(&functions.functions[code], bytes.data(), bytes.size());
    bytes = in.ConsumeBytesAsString(sizeof(core::OfferList));
    std::memcpy(&offers.lists[slot], bytes.data(), bytes.size());

    // The filled record's slot and one other: the rest hold the same pattern every run.
    for (size_t s : {slot, in.ConsumeIntegralInRange<size_t>(0, core::kSlotCount - 1)}) {
        core::KeyRecord& key = keys.keys[s];
        Check(core::CandidateCount(key) <= core::kMaxCandidates);
        if (!core::IsFunctionCode(key.active)) continue;
        const core::FunctionRecord& f = functions.functions[key.active];
        const std::string_view location = core::FieldText(f.location);
        const std::string_view arguments = core::FieldText(f.arguments);
        Check(location.size() <= sizeof f.location && arguments.size() <= sizeof f.arguments);
        std::string command;
        // The preset's path stays one quoted argument, or there is no command at all.
        if (core::PresetPlayCommand(location, arguments, command)) {
            Check(command == std::string(location) +
                                 (arguments.empty() ? std::string() : "  \"" + std::string(arguments) + "\""));
            Check(arguments.find('"') == std::string_view::npos);
        } else {
            Check(arguments.find('"') != std::string_view::npos);
        }
        std::string upper(location);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const int browser = core::BrowserKindFromCommand(upper);
        const int mail = core::MailKindFromCommand(upper);
        Check(core::IsFunctionCode(browser) && core::IsFunctionCode(mail));
        char cleaned[255] = {};
        std::memcpy(cleaned, location.data(), location.size());
        core::ProgramFromCommandLine(cleaned, sizeof cleaned);
        Check(std::memchr(cleaned, 0, sizeof cleaned) != nullptr);
    }
    core::KeyRecord& key = keys.keys[slot];
    core::RebuildCandidates(key, offers.lists[slot], functions, family, AnyMachine());
    Check(key.candidateCount <= core::kMaxCandidates);
    for (size_t i = 0; i < core::CandidateCount(key); ++i) Check(core::IsFunctionCode(key.candidates[i]));
    return 0;
}
