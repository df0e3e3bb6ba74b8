// The X display as the clock asks after it outside Qt: whether it answers, asked before
// Qt connects to it (Qt aborts when it cannot, and waits for ever for a display that
// accepts the connection and never answers), and whether Qt's connection to it broke.
#pragma once

#include <QString>
#include <chrono>

namespace ravix {

enum class DisplayAnswer
{
    Answers,
    Refuses, // no such display, or it would not take the clock
    Silent,  // it took the connection and said nothing within the patience given
};

// Connects to `display` ("" for $DISPLAY) and disconnects again, waiting at most
// `patience` for it to answer. A display that stays silent is left to itself: the
// connection goes with the program.
DisplayAnswer askDisplay(const QString &display, std::chrono::milliseconds patience);

// The error of the application's connection to its X display (xcb's number), 0 while it
// holds or where there is none.
int displayConnectionError();

} // namespace ravix
