// The names the settings panel stores for a typed program or address, and the edits it
// keeps: whatever is typed, a name is a piece of the text without separators, and an
// edit is kept exactly when something was typed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "panel_rules.h"
#include "records.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string shown = in.ConsumeRandomLengthString(300);
    const int32_t function = in.PickValueInArray<int32_t>({core::kFnProgram, core::kFnWebSite, core::kFnMenu, 0});
    const bool dirty = in.ConsumeBool();
    const std::string typed = in.ConsumeRemainingBytesAsString();

    const std::string site = core::WebSiteName(typed);
    Check(typed.find(site) != std::string::npos);
    if (site.empty() || site.front() != '[') Check(site.find_first_of("/\\?#@ \t:") == std::string::npos);
    const std::string program = core::ProgramFileTitle(typed);
    Check(program.find_first_of("\\/:") == std::string::npos);
    Check(typed.find(program) != std::string::npos);

    core::PendingEdit edit;
    edit.dirty = dirty;
    edit.function = dirty ? function : 0;
    edit.location = "before";
    core::StashLocation(edit, function, shown, typed);
    const bool editable = function == core::kFnProgram || function == core::kFnWebSite;
    if (editable && (typed != shown || dirty)) {
        Check(edit.dirty && edit.function == function && edit.location == typed);
    } else {
        Check(edit.dirty == dirty && edit.location == "before");
    }
    Check(core::NameToStore(shown, "kept", shown, "found") == "kept");
    return 0;
}
