// What a window's first frame does not need waits until the window is on the screen, so
// that starting it does not hold the first frame up.
#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace ravix {

// Runs `work` once: right after the first frame of `window` has been painted, or as soon
// as the window is found hidden or minimized instead (a clock that starts hidden paints
// no frame), and at the latest after `patience` (a window kept off the screen). Call it
// once the window has been asked to show itself.
void afterFirstFrame(QWidget &window, std::function<void()> work,
                     std::chrono::milliseconds patience = std::chrono::seconds(1));

} // namespace ravix
