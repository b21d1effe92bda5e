/*
 * Filters a key's offered function codes down to those this machine can run, then settles the
 * key's active and pending choice. A function is checked in two steps: first its registry command
 * or its program file through the Availability interface, then its flags word against the family
 * code.
 */
#include "candidates.h"

namespace core {

bool FunctionAvailable(const FunctionRecord& function, int osFamily, const Availability& availability) {
    std::string_view location = FieldText(function.location);
    // The registry test applies only when there is a location. A registry-flagged function with an
    // empty location falls to the file test, and only if it is also flagged as a file.
    if (!location.empty() && (function.flags & kFunctionIsRegistryCommand)) {
        if (!availability.RegistryCommandExists(location)) return false;
    } else if (function.flags & kFunctionIsFile) {
        // A program without a location (it did not fit its field) cannot be started.
        if (location.empty() || !availability.FileExists(location)) return false;
    }
    // The exclusion mask: the whole flags word against the family code.
    return (function.flags & static_cast<uint32_t>(osFamily)) == 0;
}

void RebuildCandidates(KeyRecord& record, const OfferList& offers, const FunctionTable& functions, int osFamily,
                       const Availability& availability) {
    record.candidateCount = 0;
    bool activeOffered = false;
    // Offers beyond kMaxCandidates are never looked at.
    size_t count = offers.count < kMaxCandidates ? offers.count : kMaxCandidates;
    for (size_t i = 0; i < count; ++i) {
        int32_t code = offers.codes[i];
        if (!IsFunctionCode(code)) continue;
        if (!FunctionAvailable(functions.functions[code], osFamily, availability)) continue;
        record.candidates[record.candidateCount++] = code;
        if (code == record.active) activeOffered = true;
    }
    // A stored choice that survived the filter stays. Otherwise a nonzero defaultRule gives 0, and
    // else the first candidate is taken.
    if (!activeOffered) record.active = record.defaultRule != 0 ? 0 : record.candidates[0];
    // Only an empty pending choice takes the active one.
    if (record.pending == 0) record.pending = record.active;
}

}  // namespace core
