/*
 * Checks SwayIpc first on bytes alone, how a message is framed and how errors are drawn from an
 * answer, then over a real Unix socket whose other end FakeSway holds in the same thread.
 * FakeSway's calls block, so each may come only once the client has done its part: connect before
 * accept, run before read. The client's signals need the event loop, which the test runs between
 * its own writes.
 */
#include "swayipc.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ravix;

namespace {

// A stand-in for sway's socket: it listens, takes the one connection and reads from it.
class FakeSway
{
public:
    explicit FakeSway(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Only the name's bytes are copied; the zeroed address supplies the null that ends them.
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Once this socket listens, the kernel queues a connection by itself, so connectTo can
        // succeed before accept() is called.
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_listening, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::listen(m_listening, 1);
    }
    ~FakeSway()
    {
        hangUp();
        ::close(m_listening);
    }
    bool accept()
    {
        m_connection = ::accept(m_listening, nullptr, nullptr);
        return m_connection >= 0;
    }
    // Exactly `size` bytes, as the client sent them.
    QByteArray read(qsizetype size)
    {
        QByteArray bytes(size, '\0');
        qsizetype got = 0;
        // A stream may hand over fewer bytes than asked for, so reading goes on until all have
        // come. At the end of the stream or on an error the shorter part is returned, and the
        // caller's comparison fails.
        while (got < size) {
            const ssize_t n = ::read(m_connection, bytes.data() + got, size_t(size - got));
            if (n <= 0)
                return bytes.left(got);
            got += n;
        }
        return bytes;
    }
    void write(const QByteArray &bytes)
    {
        [[maybe_unused]] const ssize_t n = ::write(m_connection, bytes.constData(), size_t(bytes.size()));
    }
    void hangUp()
    {
        if (m_connection >= 0)
            ::close(m_connection);
        // Makes a second call, such as the destructor's after a test has hung up, do nothing.
        m_connection = -1;
    }

private:
    int m_listening = -1;
    int m_connection = -1;
};

} // namespace

class TestSwayIpc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // sway-ipc(7): "i3-ipc", the payload's length and the type, each 32 bits in the
    // machine's order, then the payload.
    void message()
    {
        const QByteArray bytes = SwayIpc::message(SwayIpc::kRunCommand, "[id=5] move absolute position 1 2");
        QCOMPARE(bytes.left(6), QByteArray("i3-ipc"));
        quint32 length = 0;
        quint32 type = 1;
        // Copied out because offset 6, just after the magic, is not aligned for a 32-bit read. The
        // type follows at 10 and the payload at 14.
        std::memcpy(&length, bytes.constData() + 6, 4);
        std::memcpy(&type, bytes.constData() + 10, 4);
        QCOMPARE(length, quint32(33));
        QCOMPARE(type, quint32(0));
        QCOMPARE(bytes.mid(14), QByteArray("[id=5] move absolute position 1 2"));
    }

    void errorsOf_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("every command ran")
            << QByteArray(R"([{"success":true},{"success":true}])") << QStringList{};
        QTest::newRow("one of a chain refused")
            << QByteArray(
                   R"([{"success":true},{"success":false,"parse_error":false,"error":"No matching node."}])")
            << QStringList{u"No matching node."_qs};
        QTest::newRow("refused without a reason")
            << QByteArray(R"([{"success":false}])") << QStringList{u"refused"_qs};
        QTest::newRow("no list") << QByteArray("{}")
                                 << QStringList{u"an answer that is no list of results: {}"_qs};
    }
    void errorsOf()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, errors);
        QCOMPARE(SwayIpc::errorsOf(answer), errors);
    }

    // A command goes out as one message; a refusal that comes back in two pieces is told
    // once, with sway's reason, and an answer without one tells nothing; the end of the
    // connection is told too.
    void talksToSway()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sway-ipc.sock"_qs);
        SwayIpc ipc;
        // The same object connects below, so a failed attempt must leave it usable.
        QVERIFY(!ipc.connectTo(path)); // nobody listens yet
        FakeSway sway(path);
        QVERIFY(ipc.connectTo(path));
        QVERIFY(sway.accept());
        QSignalSpy refused(&ipc, &SwayIpc::refused);
        QSignalSpy lost(&ipc, &SwayIpc::lost);
        ipc.run("[id=7] move absolute position 10 20");
        const QByteArray sent = SwayIpc::message(SwayIpc::kRunCommand, "[id=7] move absolute position 10 20");
        // This read blocks without running the event loop, so run() itself must have put the bytes
        // on the socket.
        QCOMPARE(sway.read(sent.size()), sent);
        sway.write(SwayIpc::message(SwayIpc::kRunCommand, R"([{"success":true}])"));
        const QByteArray refusal =
            SwayIpc::message(SwayIpc::kRunCommand, R"([{"success":false,"error":"No matching node."}])");
        // Nine bytes are the magic and three of the length's four, so the client cannot yet know
        // how long the answer is. Processing events here lets it meet the fragment before the rest
        // arrives.
        sway.write(refusal.left(9));
        QCoreApplication::processEvents();
        sway.write(refusal.mid(9));
        QTRY_COMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), u"No matching node."_qs);
        QVERIFY(ipc.connected());
        sway.hangUp();
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!ipc.connected());
        // Neither the successful answer nor the hang-up may count as a refusal.
        QCOMPARE(refused.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSwayIpc)
#include "tst_swayipc.moc"
