#pragma once
// Which functions a key may have on this machine, and the key's settled choice.
#include <cstdint>
#include <string_view>

#include "records.h"

namespace core {

// What the filter needs to know of the machine.
class Availability {
public:
    virtual ~Availability() = default;
    // The default value of the HKEY_LOCAL_MACHINE key exists and is not empty.
    virtual bool RegistryCommandExists(std::string_view key) const = 0;
    // The file (environment variables not yet expanded) can be opened for reading.
    virtual bool FileExists(std::string_view path) const = 0;
};

// Rebuilds the record's candidates from its offer list and settles its active and
// pending functions. The stored choice has already been read into record.active.
void RebuildCandidates(KeyRecord& record, const OfferList& offers, const FunctionTable& functions, int osFamily,
                       const Availability& availability);

// Whether one function may be offered on this machine.
bool FunctionAvailable(const FunctionRecord& function, int osFamily, const Availability& availability);

}  // namespace core
