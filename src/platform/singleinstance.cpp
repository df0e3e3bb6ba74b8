#include "singleinstance.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ravix {

namespace {

// The questions and the answers, one line each.
constexpr char kShowQuestion[] = "show\n";
constexpr char kSettingsQuestion[] = "settings\n";
constexpr char kShownAnswer[] = "ok\n";
constexpr char kSettingsAnswer[] = "settings\n";
// Longer lines are no question of ours.
constexpr qsizetype kLongestLine = 64;

// How long the clock waits for the question of a start that has connected; a start of an
// older version asks none.
constexpr int kQuestionWaitMs = 200;
// Starts waited for at once; one more is taken for an older start and answered at once.
constexpr size_t kMostWaiting = 16;
// Connections taken in one turn of the event loop, so that a flood of them leaves the
// face its frames.
constexpr int kAcceptsPerTurn = 32;
// How long a start waits before it tries once more to connect to a clock whose queue of
// connections is full.
constexpr std::chrono::milliseconds kConnectRetry{10};

// What the lock file holds while a clock runs: the file name of its socket, or this when
// it listens nowhere.
constexpr char kNoSocket[] = "-";

QString systemError(const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(std::min<qint64>(left.count(), 60000)) : 0;
}

// Waits until the socket is ready for `events`, or the deadline passes.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        pollfd wait{fd, events, 0};
        const int ready = ::poll(&wait, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

// Sends all of `line` before the deadline.
bool sendLine(int fd, const char *line, size_t size, std::chrono::steady_clock::time_point deadline)
{
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, line + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// Reads one line (without its end) before the deadline; nothing when the other side
// ends first, says more than a line of ours, or the deadline passes.
std::optional<QByteArray> receiveLine(int fd, std::chrono::steady_clock::time_point deadline)
{
    QByteArray line;
    while (!line.contains('\n')) {
        char buffer[kLongestLine];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            line.append(buffer, n);
            if (line.size() > kLongestLine)
                return std::nullopt;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && waitFor(fd, POLLIN, deadline))
            continue;
        return std::nullopt;
    }
    return line.left(line.indexOf('\n'));
}

// The names the clock may listen under, the usual one first.
QStringList socketNames(const QString &key)
{
    const QString base = QStringLiteral("ravix-") + key;
    return {base + QStringLiteral(".socket"), base + QStringLiteral("-2.socket"),
            base + QStringLiteral("-3.socket")};
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, const QString &key)
    : m_folder(folder), m_key(key),
      m_lockPath(folder + QStringLiteral("/ravix-") + key + QStringLiteral(".lock")),
      m_socketPath(folder + u'/' + socketNames(key).first())
{
}

SingleInstance::~SingleInstance()
{
    m_notifier.reset();
    // The socket goes while the lock is still held, so no newer clock's socket is removed.
    if (m_serverFd >= 0) {
        ::unlink(QFile::encodeName(m_socketPath).constData());
        ::close(m_serverFd);
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience, Request request)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    if (m_folder.isEmpty()) {
        m_error = QStringLiteral("there is no runtime folder (XDG_RUNTIME_DIR)");
        return Claim::Unavailable;
    }
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address)) {
        m_error = m_socketPath + QStringLiteral(": the path is too long for a socket");
        return Claim::Unavailable;
    }
    m_lockFd =
        ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        m_error = systemError(m_lockPath);
        return Claim::Unavailable;
    }
    const auto giveUp = [this](Claim claim) {
        ::close(m_lockFd);
        m_lockFd = -1;
        return claim;
    };
    for (;;) {
        if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
            // This is the clock now; it runs even should it fail to listen for later starts.
            startServer();
            return Claim::First;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            m_error = systemError(m_lockPath);
            return giveUp(Claim::Unavailable);
        }
        // The running clock's lock file names its socket; an older clock's, or one that
        // has not told yet, names none, and the usual name is asked.
        const QString told = QFile::decodeName(runningClockSocketName());
        if (told == QLatin1String(kNoSocket))
            return giveUp(Claim::Unaskable);
        const QStringList names = socketNames(m_key);
        const QString socket = m_folder + u'/' + (names.contains(told) ? told : names.first());
        if (const Claim asked = askRunningClock(socket, request, deadline); asked != Claim::NoAnswer)
            return giveUp(asked);
        if (millisecondsUntil(deadline) == 0)
            return giveUp(Claim::NoAnswer);
        // The running clock has not made its socket yet, or it is ending.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool SingleInstance::startServer()
{
    // Whatever an earlier clock told is void until this one has its socket.
    [[maybe_unused]] const int cleared = ::ftruncate(m_lockFd, 0);
    QString firstError;
    for (const QString &name : socketNames(m_key)) {
        const QString path = m_folder + u'/' + name;
        if (listenOn(path)) {
            m_socketPath = path;
            tellSocketName(QFile::encodeName(name));
            return true;
        }
        if (firstError.isEmpty())
            firstError = systemError(path);
    }
    m_error = firstError;
    tellSocketName(kNoSocket);
    return false;
}

bool SingleInstance::listenOn(const QString &path)
{
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    // Holding the lock, any socket here was left by a clock that was killed. Anything
    // else that stands here (a folder) stays, and the bind fails.
    ::unlink(address.sun_path);
    m_serverFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_serverFd >= 0 &&
        ::bind(m_serverFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::listen(m_serverFd, 16) == 0)
        return true;
    const int error = errno;
    if (m_serverFd >= 0)
        ::close(m_serverFd);
    m_serverFd = -1;
    errno = error;
    return false;
}

void SingleInstance::tellSocketName(const QByteArray &name)
{
    const QByteArray line = name + '\n';
    [[maybe_unused]] const ssize_t written = ::pwrite(m_lockFd, line.constData(), size_t(line.size()), 0);
}

QByteArray SingleInstance::runningClockSocketName() const
{
    char buffer[256];
    const ssize_t n = ::pread(m_lockFd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return {};
    const QByteArray content(buffer, n);
    const qsizetype end = content.indexOf('\n');
    return end < 0 ? QByteArray() : content.left(end); // an unfinished line tells nothing yet
}

SingleInstance::Claim SingleInstance::askRunningClock(const QString &socketPath, Request request,
                                                      std::chrono::steady_clock::time_point deadline) const
{
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return Claim::NoAnswer;
    // Without waiting: a clock whose queue of connections is full refuses at once, and is
    // tried again until the deadline.
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return Claim::NoAnswer;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        if (error == EINPROGRESS && waitFor(fd, POLLOUT, deadline)) {
            int result = 0;
            socklen_t size = sizeof result;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) == 0 && result == 0)
                break;
        }
        ::close(fd);
        if ((error != EAGAIN && error != EINTR) || millisecondsUntil(deadline) == 0)
            return Claim::NoAnswer;
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
            kConnectRetry, std::chrono::milliseconds(millisecondsUntil(deadline))));
    }
    const bool settings = request == Request::Settings;
    const char *question = settings ? kSettingsQuestion : kShowQuestion;
    // The clock answers once its event loop runs; should it end first, the read sees the end.
    std::optional<QByteArray> answer;
    if (sendLine(fd, question, std::strlen(question), deadline))
        answer = receiveLine(fd, deadline);
    ::close(fd);
    if (!answer)
        return Claim::NoAnswer;
    const QByteArray shown = QByteArray(kShownAnswer).chopped(1);
    const QByteArray settingsShown = QByteArray(kSettingsAnswer).chopped(1);
    if (*answer == shown)
        return Claim::Shown; // also where a clock of an older version was asked for its settings
    if (settings && *answer == settingsShown)
        return Claim::SettingsShown;
    return Claim::NoAnswer;
}

// A later start that has connected, until its question is read.
struct SingleInstance::Asker : QObject
{
    explicit Asker(int socket, QObject *parent) : QObject(parent), fd(socket) {}
    ~Asker() override
    {
        delete readable;
        ::close(fd);
    }
    // What has come of the question: nothing yet, or the request. A start that sends no
    // question (one of an older version, or one that is gone) asks the clock to show itself.
    std::optional<Request> heard()
    {
        for (;;) {
            char buffer[kLongestLine];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return std::nullopt;
            if (n <= 0)
                return Request::Show;
            line.append(buffer, n);
            if (const qsizetype end = line.indexOf('\n'); end >= 0)
                return line.left(end) + '\n' == kSettingsQuestion ? Request::Settings : Request::Show;
            if (line.size() > kLongestLine)
                return Request::Show;
        }
    }

    const int fd;
    QByteArray line;
    QSocketNotifier *readable = nullptr;
};

void SingleInstance::listen()
{
    if (m_serverFd < 0 || m_notifier)
        return;
    m_quiet = new QTimer(this);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(kQuietMs);
    connect(m_quiet, &QTimer::timeout, this, &SingleInstance::passOnHeld);
    m_notifier = std::make_unique<QSocketNotifier>(m_serverFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptAskers);
}

void SingleInstance::acceptAskers()
{
    for (int taken = 0; taken < kAcceptsPerTurn;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waiting
        }
        ++taken;
        auto *asker = new Asker(fd, this);
        // A start writes its question as it connects: most often it is there already.
        if (const std::optional<Request> request = asker->heard()) {
            answer(asker, *request);
            continue;
        }
        if (m_askers.size() >= kMostWaiting) {
            answer(asker, Request::Show);
            continue;
        }
        m_askers.push_back(asker);
        asker->readable = new QSocketNotifier(fd, QSocketNotifier::Read);
        connect(asker->readable, &QSocketNotifier::activated, asker, [this, asker] { readQuestion(asker); });
        QTimer::singleShot(kQuestionWaitMs, asker, [this, asker] {
            std::erase(m_askers, asker);
            answer(asker, Request::Show);
        });
    }
    // More may be waiting: the notifier comes again in the next turn.
}

void SingleInstance::readQuestion(Asker *asker)
{
    const std::optional<Request> request = asker->heard();
    if (!request)
        return;
    std::erase(m_askers, asker);
    answer(asker, *request);
}

void SingleInstance::answer(Asker *asker, Request request)
{
    // The notifier may be the sender of this call: the asker goes once the call is over.
    if (asker->readable)
        asker->readable->setEnabled(false);
    const char *line = request == Request::Settings ? kSettingsAnswer : kShownAnswer;
    [[maybe_unused]] const ssize_t n =
        ::send(asker->fd, line, std::strlen(line), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(asker->fd, SHUT_RDWR);
    asker->deleteLater();
    passOn(request);
}

void SingleInstance::passOn(Request request)
{
    if (m_quiet->isActive()) {
        (request == Request::Settings ? m_settingsHeld : m_showHeld) = true;
        return;
    }
    m_quiet->start();
    if (request == Request::Settings)
        Q_EMIT settingsRequested();
    else
        Q_EMIT showRequested();
}

void SingleInstance::passOnHeld()
{
    const bool show = std::exchange(m_showHeld, false);
    const bool settings = std::exchange(m_settingsHeld, false);
    if (!show && !settings)
        return;
    m_quiet->start();
    // The settings last, so that they come to the front over the clock.
    if (show)
        Q_EMIT showRequested();
    if (settings)
        Q_EMIT settingsRequested();
}

} // namespace ravix
