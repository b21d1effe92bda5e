#include "host_state.h"

namespace host {
HostState::HostState() = default;
}
