#pragma once

// The sounds the game plays for what happens in a tick, each worked out here from
// sine partials and filtered noise.

#include <cstdint>
#include <vector>

#include "GameEvent.h"

namespace sounds {
/// The sound of one kind of event, as a 16-bit mono WAV.
std::vector<std::uint8_t> Wav(GameEvent::Kind kind);
} // namespace sounds
