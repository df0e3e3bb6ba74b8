// Whether the pointer is over the clock window, for the clock that fades under it. While
// the window takes the pointer, its enter and leave events tell; while the pointer passes
// through it (and the window has no such events), the pointer's place is asked for every
// kPollMs and compared with where the window stands. Watching off, nothing is asked and
// nothing runs.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class QTimer;
class QWidget;

namespace ravix {

class PointerWatch final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 50;

    // `standsAt` tells where the window stands on the screen (Qt's pixels).
    PointerWatch(QWidget &window, std::function<QRect()> standsAt);

    // Watches, by the window's events or by asking where the pointer is, or not at all.
    void watch(bool on, bool byAsking);
    bool watching() const { return m_on; }
    bool asking() const;
    // Whether the pointer is over the window; false while nothing is watched.
    bool over() const { return m_over; }

Q_SIGNALS:
    void overChanged(bool over);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOver(bool over);
    // Asks where the pointer is now.
    void look();

    QWidget &m_window;
    std::function<QRect()> m_standsAt;
    QTimer *m_poll;
    bool m_on = false;
    bool m_over = false;
};

} // namespace ravix
