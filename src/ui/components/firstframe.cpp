/*
 * Delays work until a window has painted, using a one-shot watcher that is the window's child.
 * Paint, hide and minimize events and a timeout all lead to run(), where the first to arrive takes
 * the work and later ones find it empty. If the window is destroyed first, the watcher goes with
 * it and the work does not run.
 */
#include "firstframe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace ravix {

namespace {

class FirstFrameWatch final : public QObject
{
public:
    FirstFrameWatch(QWidget &window, std::function<void()> work, std::chrono::milliseconds patience)
        : QObject(&window), m_work(std::move(work))
    {
        m_patience.setSingleShot(true);
        connect(&m_patience, &QTimer::timeout, this, &FirstFrameWatch::run);
        m_patience.start(patience);
        window.installEventFilter(this);
        // No paint is to be expected in this state, so the work is queued without waiting for an
        // event.
        if (!window.isVisible() || window.isMinimized())
            runSoon();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Hide:
            runSoon();
            break;
        case QEvent::WindowStateChange:
            if (static_cast<QWidget *>(watched)->isMinimized())
                runSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Once the event at hand is done with: a frame is on the screen once painted whole.
    void runSoon() { QTimer::singleShot(0, this, &FirstFrameWatch::run); }

    void run()
    {
        if (!m_work)
            return;
        // Moved to a local so that it outlives this watcher, should the work destroy the window.
        const std::function<void()> work = std::exchange(m_work, nullptr);
        m_patience.stop();
        parent()->removeEventFilter(this);
        deleteLater();
        work();
    }

    std::function<void()> m_work;
    QTimer m_patience;
};

} // namespace

void afterFirstFrame(QWidget &window, std::function<void()> work, std::chrono::milliseconds patience)
{
    new FirstFrameWatch(window, std::move(work), patience);
}

} // namespace ravix
