// The desktop's sound server through libcanberra, as the sound thread uses it: the
// warning beep is the sound theme's "bell" event (its dialog warning where the theme has
// no bell), a WAVE file is played by name.
//
// The library is loaded when the clock first connects, on the sound thread: a clock that
// never chimes never maps it, nor the codecs and the sound server's client that come with
// it. Without it, every connection fails as it does without a sound server.
#pragma once

#include "soundoutput.h"

#include <memory>

namespace ravix {

std::unique_ptr<SoundOutput> makeCanberraOutput(SoundOutput::FileFailed fileFailed);

} // namespace ravix
