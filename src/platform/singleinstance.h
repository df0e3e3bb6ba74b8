// One clock per user and display: two clocks would show twice and race to save the same
// store. The first start takes a lock in the user's runtime folder and holds it while it
// runs, and listens on a socket beside it; a later start finds the lock taken, asks the
// running clock through the socket to show itself, and ends.
//
// The lock decides, not the socket: two starts at the same moment cannot both take it,
// and a clock that was killed has released it with its process, so the socket it left
// behind is known to be stale and is replaced. Where something else stands at the socket's
// name (a folder, say), the clock listens under a second or third name; the lock file says
// which, or that the clock listens nowhere, so a later start never waits for an answer
// that cannot come. Every descriptor is closed on exec, so programs started from the menu
// do not keep the lock.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QSocketNotifier;

namespace ravix {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        First,       // this process is the clock; call listen() once the application runs
        Shown,       // a running clock was asked to show itself and answered
        NoAnswer,    // a running clock holds the lock but did not answer in time
        Unaskable,   // a running clock holds the lock but has no socket to be asked on
        Unavailable, // no lock could be taken (see error()); the clock runs unguarded
    };

    // Files "<folder>/ravix-<key>.lock" and "<folder>/ravix-<key>.socket" (or, where that
    // name is taken by something that is not a socket, "ravix-<key>-2.socket" or
    // "-3.socket"); no folder (Qt finds none it may use) makes the claim Unavailable.
    SingleInstance(const QString &folder, const QString &key);
    ~SingleInstance() override;

    // Takes the lock, or asks the clock that has it, trying for at most `patience`; a
    // clock that ends meanwhile leaves the lock to this one. Works without an application
    // object, before anything connects to a display.
    Claim claim(std::chrono::milliseconds patience);

    // After First: answers later starts from the event loop.
    void listen();

    QString error() const { return m_error; }
    // The socket this clock listens on, or the first name tried when it listens nowhere.
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    // A later start asked the clock to show itself.
    void showRequested();

private:
    bool startServer();
    bool listenOn(const QString &path);
    void tellSocketName(const QByteArray &name);
    QByteArray runningClockSocketName() const;
    bool askRunningClock(const QString &socketPath, std::chrono::steady_clock::time_point deadline) const;
    void answer();

    QString m_folder;
    QString m_key;
    QString m_lockPath;
    QString m_socketPath;
    QString m_error;
    int m_lockFd = -1;
    int m_serverFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace ravix
