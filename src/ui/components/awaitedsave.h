// A save that a dialog asked for and waits for before it goes on (closes, ends the clock).
// The saver tells of every save as it ends, the dialog's own and others'; only the awaited
// one ends the wait. A failure is told over the dialog, which then stays so that the user
// may try again: every failure, except that a store refused at start is told once only.
#pragma once

class QWidget;

namespace ravix {

class StoreSaver;
struct StoreResult;

class AwaitedSave
{
public:
    // The dialog has asked for a save.
    void begin() { m_awaited = true; }
    bool awaited() const { return m_awaited; }

    // The saver has told of a save that ended with `result`. True when it was the awaited
    // one and the dialog may go on; false for any other save, and for a failure, which has
    // then been shown over `dialog`.
    bool ended(QWidget *dialog, StoreSaver &saver, const StoreResult &result);

private:
    bool m_awaited = false;
};

} // namespace ravix
