// Tables that arrive from the host are stored as sent: rebuilding candidates and
// reading text fields from any bytes stays inside the tables.
#include <cstdint>
#include <cstring>

#include "fuzz_require.h"
#include "candidates.h"
#include "records.h"

namespace {
struct AnyMachine : core::Availability {
    bool RegistryCommandExists(std::string_view key) const override { return key.size() % 2 == 0; }
    bool FileExists(std::string_view path) const override { return path.size() % 3 != 0; }
};
}  // namespace

// Checked in every build type, unlike assert.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static core::FunctionTable functions;
    core::KeyRecord record;
    core::OfferList offers;
    if (size < sizeof record + sizeof offers + 4) return 0;
    std::memcpy(&record, data, sizeof record);
    std::memcpy(&offers, data + sizeof record, sizeof offers);
    int family;
    std::memcpy(&family, data + sizeof record + sizeof offers, 4);
    size_t rest = size - sizeof record - sizeof offers - 4;
    std::memset(&functions, 0, sizeof functions);
    std::memcpy(&functions, data + size - rest, rest < sizeof functions ? rest : sizeof functions);

    core::RebuildCandidates(record, offers, functions, family, AnyMachine());
    REQUIRE(record.candidateCount <= core::kMaxCandidates);
    for (size_t i = 0; i < core::CandidateCount(record); ++i) REQUIRE(core::IsFunctionCode(record.candidates[i]));
    for (const auto& f : functions.functions) {
        REQUIRE(core::FieldText(f.location).size() < sizeof f.location + 1);
        REQUIRE(core::FieldText(f.arguments).size() <= sizeof f.arguments);
    }
    return 0;
}
