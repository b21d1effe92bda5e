/*
 * Holds only EngineState's defaulted constructor, apart from g_engine.
 */
#include "state/engine_state.h"

namespace engine {
EngineState::EngineState() = default;
}
