// Where the clock window stands, as the clock itself keeps it: the one record the clock
// goes by, for its steps, its pulls back onto the screen, its drag and the place it
// stores. The clock may move its window many times a second and does not wait for the
// window system to confirm a move: it goes on from the place it asked for. What it hears
// afterwards is either the confirmation of one of its recent moves (perhaps of one it has
// since moved on from), or a place of the window system's own making (the window
// manager's: a rescue off an unplugged monitor, a place it was forced into, a place short
// of where it was sent), which is where the window stands until the clock moves it again.
//
// The record also keeps the user's place, the one the clock stores: the place it started
// from, and every place the clock put itself on the user's behalf (a drag, a drop, its
// own drift on its own monitor) once the window system has confirmed that the window
// stands there. A stand-in place (on another monitor while the user's one is gone) and a
// place of the window manager's making are never the user's.
#pragma once

#include <QPoint>
#include <array>
#include <optional>

namespace ravix {

class WindowPlace
{
public:
    // On whose behalf the clock moves its window.
    enum class Whose
    {
        Users,  // the user's place once confirmed
        StandIn // a place instead of the user's, which stays as it was
    };
    // What the window system's word told the record.
    enum class News
    {
        None,      // what it knew: a move of its own, or Qt's stale idea
        Confirmed, // the window stands where the clock asked
        TakenOver  // a place of the window system's own making
    };

    // The place the clock starts from: the user's, as stored.
    void start(QPoint stored);

    // Where the window stands, as far as the clock knows.
    QPoint place() const { return m_takenOver ? m_heard : m_own; }
    // Where the clock last asked the window to stand, whatever the window manager made of it.
    QPoint ownPlace() const { return m_own; }
    // The place the clock stores.
    QPoint usersPlace() const { return m_users; }
    // Where the window system last confirmed the window at a place the clock asked for.
    std::optional<QPoint> confirmedPlace() const { return m_confirmedAt; }

    // The clock puts the window at `to`. False when it stands there already, so that
    // nothing is to be asked of the window system.
    bool moveTo(QPoint to, Whose whose);

    // The window system answers a move, or moves the window on its own: the window stands
    // at `at`. Answers come in the order of the moves; an answer of an older place, after
    // a newer one was confirmed, is the window manager keeping the window there.
    News answered(QPoint at);

    // The window system, asked, says the window stands at `at` now: that confirms the move
    // that asked for it, if one did. Nothing is taken over, as the window manager may not
    // have carried out the newest moves yet.
    News found(QPoint at);

    // Qt's idea of the window's place, read whenever the clock is about to use its own.
    // It follows the clock's bare moves late or not at all, and takes a place the clock
    // asked for before the window system has carried it out: a place that has not changed
    // since the last reading, or one the clock asked for, is no news and confirms nothing.
    News reported(QPoint at);

private:
    struct Asked
    {
        QPoint at;
        quint64 serial = 0;
        Whose whose = Whose::Users;
    };
    // The newest move that asked for `at`, if any is remembered.
    const Asked *newestAsking(QPoint at) const;
    News confirm(const Asked &asked);
    News takeOver(QPoint at);

    // Moves that may still be confirmed: as many as a second of moves at the display's
    // frame rate, on a slow desktop.
    static constexpr int kRemembered = 64;
    QPoint m_own;
    QPoint m_heard;
    QPoint m_users;
    std::optional<QPoint> m_confirmedAt;
    bool m_known = false;     // whether the place is known at all (asked or heard)
    bool m_takenOver = false; // the window system's own place is newer than the clock's move
    std::optional<QPoint> m_lastReport;
    std::array<Asked, kRemembered> m_asked{};
    int m_askedCount = 0;
    int m_next = 0;
    quint64 m_serial = 0;    // of the newest move
    quint64 m_confirmed = 0; // of the newest move confirmed
};

} // namespace ravix
