// sway's IPC (sway-ipc(7)) as the clock uses it: commands that sway runs, sent without
// waiting; their answers are read as they come, and a command that sway refused is told.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QSocketNotifier;

namespace ravix {

class SwayIpc final : public QObject
{
    Q_OBJECT
public:
    explicit SwayIpc(QObject *parent = nullptr);
    ~SwayIpc() override;

    // Connects to sway's socket at `path` (SWAYSOCK). False when nobody listens there.
    bool connectTo(const QString &path);
    bool connected() const { return m_fd >= 0; }

    // Has sway run `command` (one or more, with sway's own criteria and separators).
    void run(const QByteArray &command);

    // One message of the protocol: the magic string, the payload's length and the
    // message's type in the machine's byte order, then the payload.
    static constexpr quint32 kRunCommand = 0;
    static QByteArray message(quint32 type, const QByteArray &payload);
    // The errors that one answer to RUN_COMMAND tells (a JSON list, one result per
    // command), empty when every command ran.
    static QStringList errorsOf(const QByteArray &answer);

Q_SIGNALS:
    // sway refused a command, with its reason.
    void refused(const QString &error);
    // The connection is gone (sway ended).
    void lost();

private:
    void readAnswers();
    void writePending();
    void close();
    // The connection is gone: closed, and told.
    void loseConnection();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QByteArray m_pending;  // not yet taken by the socket
    QByteArray m_received; // answers not yet read whole
};

} // namespace ravix
