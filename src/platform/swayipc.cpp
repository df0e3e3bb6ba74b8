/*
 * Sends commands to sway over a Unix stream socket and reports the ones it refuses. A command is
 * framed, appended to m_pending and written as far as the socket takes it; the write notifier is
 * enabled only while bytes are left over. The read notifier gathers bytes in m_received, where
 * whole answers are cut off the front and checked for errors. A failed transfer or a foreign
 * header ends in loseConnection(), which drops the buffers and the descriptor before lost() is
 * emitted.
 */
#include "swayipc.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ravix {

namespace {

constexpr char kMagic[] = "i3-ipc";
// The terminating null is not sent: 7 - 1 = 6 bytes, which makes the header 6 + 2 * 4 = 14.
constexpr qsizetype kMagicSize = sizeof kMagic - 1;
constexpr qsizetype kHeaderSize = kMagicSize + 2 * qsizetype(sizeof(quint32));

// One send or read of the socket (`io`, answering as they do), again while a signal
// interrupts it: the bytes it moved, 0 when the socket would block, or -1 when the
// connection is gone (sway closed it, or it failed).
template<typename Io> ssize_t moveOnce(Io io)
{
    for (;;) {
        const ssize_t n = io();
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

} // namespace

SwayIpc::SwayIpc(QObject *parent) : QObject(parent) {}

SwayIpc::~SwayIpc()
{
    close();
}

QByteArray SwayIpc::message(quint32 type, const QByteArray &payload)
{
    const auto length = quint32(payload.size());
    QByteArray bytes(kMagic, kMagicSize);
    bytes.append(reinterpret_cast<const char *>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char *>(&type), sizeof type);
    return bytes + payload;
}

QStringList SwayIpc::errorsOf(const QByteArray &answer)
{
    QStringList errors;
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isArray())
        return {QStringLiteral("an answer that is no list of results: ") + QString::fromUtf8(answer)};
    for (const QJsonValue result : document.array()) {
        // A result that is no object reads as an empty one, so it has no true `success` and counts
        // as refused.
        if (!result.toObject().value(u"success").toBool())
            errors << result.toObject().value(u"error").toString(QStringLiteral("refused"));
    }
    return errors;
}

bool SwayIpc::connectTo(const QString &path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for its terminating zero, already there from address{}: with the
    // 108 bytes of Linux, 107 is the longest that fits.
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    // Connected at once or not at all (a local socket); from here on nothing waits.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    m_fd = fd;
    m_readable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &SwayIpc::readAnswers);
    m_writable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    // A socket with room in its buffer is writable all the time, so this notifier would keep
    // firing if left on with nothing to write.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &SwayIpc::writePending);
    return true;
}

void SwayIpc::run(const QByteArray &command)
{
    if (m_fd < 0)
        return;
    m_pending += message(kRunCommand, command);
    writePending();
}

void SwayIpc::writePending()
{
    while (m_fd >= 0 && !m_pending.isEmpty()) {
        // send() may take only part of the bytes; the rest stays in m_pending. MSG_NOSIGNAL makes
        // a closed peer an error here, where SIGPIPE would by default end the program.
        const ssize_t n = moveOnce(
            [this] { return ::send(m_fd, m_pending.constData(), size_t(m_pending.size()), MSG_NOSIGNAL); });
        if (n == 0)
            break;
        if (n < 0)
            return loseConnection();
        m_pending.remove(0, n);
    }
    if (m_writable)
        m_writable->setEnabled(!m_pending.isEmpty());
}

void SwayIpc::readAnswers()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = moveOnce([this, &buffer] { return ::read(m_fd, buffer, sizeof buffer); });
        if (n == 0)
            break;
        if (n < 0)
            return loseConnection();
        m_received.append(buffer, n);
    }
    // One read may bring several answers or a piece of one: whole ones are taken in turn, a piece
    // stays for the next read. A length of 20 needs 14 + 20 = 34 bytes.
    while (m_received.size() >= kHeaderSize) {
        quint32 length = 0;
        std::memcpy(&length, m_received.constData() + kMagicSize, sizeof length);
        if (!m_received.startsWith(kMagic)) {
            // Not sway's protocol: nothing more can be read of it.
            return loseConnection();
        }
        if (m_received.size() < kHeaderSize + qsizetype(length))
            break;
        const QByteArray answer = m_received.mid(kHeaderSize, length);
        m_received.remove(0, kHeaderSize + qsizetype(length));
        for (const QString &error : errorsOf(answer))
            Q_EMIT refused(error);
    }
}

void SwayIpc::loseConnection()
{
    close();
    Q_EMIT lost();
}

void SwayIpc::close()
{
    // The notifiers go before the descriptor they watch. The buffers go too: half a message from
    // the old connection would spoil the framing of the next.
    m_readable.reset();
    m_writable.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
    m_received.clear();
}

} // namespace ravix
