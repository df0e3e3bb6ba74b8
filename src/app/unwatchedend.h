// The ends of the program that the clock window's close step does not see in time: a
// termination signal while the window waits for a display that does not answer, and Qt's
// own end of the program when its connection to the display breaks (its exit(1) from the
// event loop, once the X server has ended, as at the end of a session without a session
// manager). Both store what the close would have, once, from the end's save that the
// window keeps, and say so on standard error.
#pragma once

#include "terminationsignals.h"

#include <memory>

namespace ravix {

class ClockWindow;
class ClosingSave;

// The clock's end as the termination signals' thread sees it. The window must outlive
// the signals' hold on it (TerminationSignals takes it back as it goes).
ClockEnd clockEndOf(ClockWindow &window);

// From here until it goes, an end of the program from inside the event loop stores the
// end's save first, unless the close step has made it.
class SaveAtExit
{
public:
    explicit SaveAtExit(std::shared_ptr<ClosingSave> closing);
    ~SaveAtExit();
    SaveAtExit(const SaveAtExit &) = delete;
    SaveAtExit &operator=(const SaveAtExit &) = delete;
};

} // namespace ravix
