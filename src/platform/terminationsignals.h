// The requests to end the program that arrive as signals (SIGTERM, SIGINT, SIGHUP),
// turned into a Qt signal on the event loop, so that the clock closes as from its menu.
// One instance per process.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ravix {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Catches the signals from here on; without a socket pair for them nothing is caught.
    explicit TerminationSignals(QObject *parent = nullptr);

Q_SIGNALS:
    void received();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace ravix
