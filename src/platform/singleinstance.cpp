#include "singleinstance.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ravix {

namespace {

// What the running clock says once it has been asked to show itself. Connecting is the
// question: nothing else is sent.
constexpr char kAnswer[] = "ok\n";
constexpr size_t kAnswerSize = sizeof kAnswer - 1;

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

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience)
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
        if (askRunningClock(socket, deadline))
            return giveUp(Claim::Shown);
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

bool SingleInstance::askRunningClock(const QString &socketPath,
                                     std::chrono::steady_clock::time_point deadline) const
{
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // The clock answers once its event loop runs; should it end first, the read sees the end.
    char answer[kAnswerSize];
    size_t got = 0;
    while (got < kAnswerSize) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(fd, answer + got, kAnswerSize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    return got == kAnswerSize && std::memcmp(answer, kAnswer, kAnswerSize) == 0;
}

void SingleInstance::listen()
{
    if (m_serverFd < 0 || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_serverFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SingleInstance::answer);
}

void SingleInstance::answer()
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waiting
        }
        [[maybe_unused]] const ssize_t n = ::send(fd, kAnswer, kAnswerSize, MSG_NOSIGNAL);
        ::close(fd);
        Q_EMIT showRequested();
    }
}

} // namespace ravix
