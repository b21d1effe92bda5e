// Actions and start-up steps whose subsystems are not built yet. Each moves to a file
// of its own when its subsystem is; until then it does nothing, which is also what the
// engine does for a key it cannot carry out.
#include "actions.h"

namespace engine {

void DestroyLockStatusPopup() {}

void LockIconMouse(WPARAM, LPARAM) {}

}  // namespace engine
