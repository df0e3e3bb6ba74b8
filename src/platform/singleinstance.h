// One clock per user and display: two clocks would show twice and race to save the same
// store. The first start takes a lock in the user's runtime folder and holds it while it
// runs, and listens on a socket beside it; a later start finds the lock taken, asks the
// running clock through the socket to show itself (or to open its settings), and ends.
//
// The question is one line, "show" or "settings", and the answer one line: "ok" once the
// clock was asked to show itself, "settings" once it was asked to open its settings. A
// clock of an older version reads nothing and answers "ok" to every connection; a start of
// an older version sends nothing and waits for "ok", which it gets once the clock has
// waited a moment for a question that does not come. Every step of a later start has a
// deadline, so that a clock that does not accept (its queue of connections full) or does
// not answer ends the start in time. Many questions at once (a start in a loop, a flood
// of connections) are answered one by one but passed on at most a few times a second.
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
#include <vector>

class QSocketNotifier;
class QTimer;

namespace ravix {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        First,         // this process is the clock; call listen() once the application runs
        Shown,         // a running clock was asked to show itself and answered
        SettingsShown, // a running clock was asked to open its settings and answered
        NoAnswer,      // a running clock holds the lock but did not answer in time
        Unaskable,     // a running clock holds the lock but has no socket to be asked on
        Unavailable,   // no lock could be taken (see error()); the clock runs unguarded
    };

    // Files "<folder>/ravix-<key>.lock" and "<folder>/ravix-<key>.socket" (or, where that
    // name is taken by something that is not a socket, "ravix-<key>-2.socket" or
    // "-3.socket"); no folder (Qt finds none it may use) makes the claim Unavailable.
    SingleInstance(const QString &folder, const QString &key);
    ~SingleInstance() override;

    // What a later start asks of the running clock.
    enum class Request
    {
        Show,
        Settings,
    };

    // Takes the lock, or asks the clock that has it, trying for at most `patience`; a
    // clock that ends meanwhile leaves the lock to this one. Works without an application
    // object, before anything connects to a display. A clock that does not know the
    // settings request shows itself instead, and the claim is Shown.
    Claim claim(std::chrono::milliseconds patience, Request request = Request::Show);

    // After First: answers later starts from the event loop.
    void listen();

    QString error() const { return m_error; }
    // The socket this clock listens on, or the first name tried when it listens nowhere.
    QString socketPath() const { return m_socketPath; }

Q_SIGNALS:
    // A later start asked the clock to show itself, or to open its settings. Requests that
    // come close together are passed on together: a request is passed on at once, the next
    // ones within kQuietMs after it once that time is over.
    void showRequested();
    void settingsRequested();

public:
    static constexpr int kQuietMs = 250;

private:
    struct Asker;
    bool startServer();
    bool listenOn(const QString &path);
    void tellSocketName(const QByteArray &name);
    QByteArray runningClockSocketName() const;
    Claim askRunningClock(const QString &socketPath, Request request,
                          std::chrono::steady_clock::time_point deadline) const;
    void acceptAskers();
    void readQuestion(Asker *asker);
    void answer(Asker *asker, Request request);
    void passOn(Request request);
    void passOnHeld();

    QString m_folder;
    QString m_key;
    QString m_lockPath;
    QString m_socketPath;
    QString m_error;
    int m_lockFd = -1;
    int m_serverFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Asker *> m_askers; // connected, their question not read yet (children)
    QTimer *m_quiet = nullptr;     // runs for kQuietMs after a request passed on
    bool m_showHeld = false;       // requests that came while it ran
    bool m_settingsHeld = false;
};

} // namespace ravix
