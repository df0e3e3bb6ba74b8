#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace ravix;
using namespace std::chrono_literals;
using Claim = SingleInstance::Claim;

Q_DECLARE_METATYPE(ravix::SingleInstance::Claim)

namespace {

// A later start, asking from another thread while this one runs the event loop that
// the running clock answers from.
class LaterStart
{
public:
    LaterStart(const QString &folder, const QString &key, std::chrono::milliseconds patience,
               SingleInstance::Request request = SingleInstance::Request::Show)
        : m_instance(std::make_unique<SingleInstance>(folder, key)), m_thread([this, patience, request] {
              m_claim = m_instance->claim(patience, request);
              m_done = true;
          })
    {
    }
    ~LaterStart() { m_thread.join(); }
    bool done() const { return m_done; }
    Claim claim() const { return m_claim; }
    SingleInstance &instance() { return *m_instance; }

private:
    std::unique_ptr<SingleInstance> m_instance;
    std::atomic<bool> m_done{false};
    Claim m_claim = Claim::Unavailable;
    std::thread m_thread;
};

// A socket of ours, closed when it goes.
struct Socket
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    Socket() = default;
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    ~Socket() { ::close(fd); }
};

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    return address;
}

bool connectTo(const Socket &socket, const QString &path)
{
    const sockaddr_un address = addressOf(path);
    return ::connect(socket.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
}

// A clock of the version before the settings request: it holds the lock without naming
// its socket, reads nothing, and answers every connection with "ok".
class OlderClock
{
public:
    explicit OlderClock(const QString &folder)
        : m_lock(::open(QFile::encodeName(folder + u"/ravix-x11-0.lock"_qs).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        ::flock(m_lock, LOCK_EX);
        const sockaddr_un address = addressOf(folder + u"/ravix-x11-0.socket"_qs);
        ::bind(m_server.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::listen(m_server.fd, 16);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd wait{m_server.fd, POLLIN, 0};
                if (::poll(&wait, 1, 20) <= 0)
                    continue;
                const int fd = ::accept(m_server.fd, nullptr, nullptr);
                if (fd < 0)
                    continue;
                [[maybe_unused]] const ssize_t n = ::send(fd, "ok\n", 3, MSG_NOSIGNAL);
                ::close(fd);
            }
        });
    }
    ~OlderClock()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_lock);
    }

private:
    int m_lock;
    Socket m_server;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void secondStartAsksTheFirst()
    {
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First);
        QVERIFY(first.error().isEmpty());
        QVERIFY(QFileInfo(first.socketPath()).exists());
        first.listen();
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        LaterStart second(folder(), u"x11-0"_qs, 5s);
        QTRY_VERIFY(second.done());
        QCOMPARE(second.claim(), Claim::Shown);
        QCOMPARE(shown.size(), 1);
    }

    // The settings asked for: the running clock is told so and says it; an older clock,
    // which only knows how to show itself, is still shown.
    void settingsAsked()
    {
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First);
        first.listen();
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QSignalSpy settings(&first, &SingleInstance::settingsRequested);

        LaterStart second(folder(), u"x11-0"_qs, 5s, SingleInstance::Request::Settings);
        QTRY_VERIFY(second.done());
        QCOMPARE(second.claim(), Claim::SettingsShown);
        QCOMPARE(settings.size(), 1);
        QCOMPARE(shown.size(), 0);
    }
    void settingsAskedOfAnOlderClock()
    {
        const OlderClock older(folder());
        LaterStart second(folder(), u"x11-0"_qs, 5s, SingleInstance::Request::Settings);
        QTRY_VERIFY(second.done());
        QCOMPARE(second.claim(), Claim::Shown);
    }

    // A start of the version before sends no question and waits for "ok": the clock
    // takes it for a request to show itself once it has waited a moment.
    void olderStartIsShown()
    {
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First);
        first.listen();
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        Socket older;
        QVERIFY(connectTo(older, first.socketPath()));
        QTRY_COMPARE(shown.size(), 1);
        pollfd wait{older.fd, POLLIN, 0};
        QCOMPARE(::poll(&wait, 1, 5000), 1);
        char answer[8] = {};
        QCOMPARE(::read(older.fd, answer, sizeof answer), ssize_t(3));
        QCOMPARE(QByteArray(answer), QByteArray("ok\n"));
    }

    // A clock whose queue of connections is full does not accept: the start gives up
    // within its patience instead of waiting in connect() for as long as the clock runs.
    void clockThatDoesNotAccept()
    {
        std::optional<LaterStart> second; // goes after the clock, whose end releases it
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First); // and never listens
        std::vector<std::unique_ptr<Socket>> queued;
        for (int i = 0; i < 1000; ++i) {
            queued.push_back(std::make_unique<Socket>());
            if (!connectTo(*queued.back(), first.socketPath()))
                break;
        }
        QCOMPARE(errno, EAGAIN);
        second.emplace(folder(), u"x11-0"_qs, 300ms);
        QTRY_VERIFY(second->done());
        QCOMPARE(second->claim(), Claim::NoAnswer);
    }

    // A flood of connections, each one a request to show the clock: the first is passed
    // on at once and the rest together once the quiet time after it is over, so that the
    // clock does not come to the front thousands of times a second.
    void floodIsPassedOnTogether()
    {
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First);
        first.listen();
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        // As many as the clock's queue takes, connected and gone before the clock looks.
        int flood = 0;
        for (; flood < 1000; ++flood) {
            const Socket s;
            if (!connectTo(s, first.socketPath()))
                break;
        }
        QVERIFY(flood > 2);
        QTRY_COMPARE(shown.size(), 2);
        // A later request is passed on too.
        {
            const Socket s;
            QVERIFY(connectTo(s, first.socketPath()));
        }
        QTRY_COMPARE(shown.size(), 3);
    }

    void otherDisplaysHaveTheirOwnClock()
    {
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First);
        SingleInstance other(folder(), u"x11-1"_qs);
        QCOMPARE(other.claim(1s), Claim::First);
    }

    // A clock killed outright leaves its socket; its lock went with its process.
    void staleSocketIsReplaced()
    {
        {
            SingleInstance killed(folder(), u"x11-0"_qs);
            QCOMPARE(killed.claim(1s), Claim::First);
        }
        const QByteArray path = QFile::encodeName(folder() + u"/ravix-x11-0.socket"_qs);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd); // the socket file stays, with nobody behind it

        SingleInstance next(folder(), u"x11-0"_qs);
        QCOMPARE(next.claim(1s), Claim::First);
        next.listen();
        LaterStart later(folder(), u"x11-0"_qs, 5s);
        QTRY_VERIFY(later.done());
        QCOMPARE(later.claim(), Claim::Shown);
    }

    // Something that is not a socket at the usual name (a folder with a file in it, which
    // cannot be removed) moves the clock to the next name; a later start still reaches it.
    // With every name taken, a later start learns from the lock that the clock runs.
    void socketNameTaken_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<Claim>("later");
        QTest::newRow("usual name") << QStringList{u"ravix-x11-0.socket"_qs} << Claim::Shown;
        QTest::newRow("usual and second name")
            << QStringList{u"ravix-x11-0.socket"_qs, u"ravix-x11-0-2.socket"_qs} << Claim::Shown;
        QTest::newRow("every name") << QStringList{u"ravix-x11-0.socket"_qs, u"ravix-x11-0-2.socket"_qs,
                                                   u"ravix-x11-0-3.socket"_qs}
                                    << Claim::Unaskable;
    }
    void socketNameTaken()
    {
        QFETCH(QStringList, folders);
        QFETCH(Claim, later);
        for (const QString &name : folders) {
            QVERIFY(QDir(folder()).mkdir(name));
            QFile inside(folder() + u'/' + name + u"/x"_qs);
            QVERIFY(inside.open(QIODevice::WriteOnly));
        }
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First);
        QCOMPARE(first.error().isEmpty(), later == Claim::Shown);
        first.listen();
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        // A patience far beyond the test's own wait: only an answer or the lock's word
        // ends the claim in time.
        LaterStart second(folder(), u"x11-0"_qs, 60s);
        QTRY_VERIFY(second.done());
        QCOMPARE(second.claim(), later);
        QCOMPARE(shown.size(), later == Claim::Shown ? 1 : 0);
        for (const QString &name : folders)
            QVERIFY(QFileInfo(folder() + u'/' + name).isDir());
    }

    void clockThatDoesNotAnswer()
    {
        SingleInstance first(folder(), u"x11-0"_qs);
        QCOMPARE(first.claim(1s), Claim::First); // and never listens
        LaterStart second(folder(), u"x11-0"_qs, 300ms);
        QTRY_VERIFY(second.done());
        QCOMPARE(second.claim(), Claim::NoAnswer);
    }

    // A start that waits for a clock which then ends becomes the clock.
    void clockEndingWhileAsked()
    {
        auto first = std::make_unique<SingleInstance>(folder(), u"x11-0"_qs);
        QCOMPARE(first->claim(1s), Claim::First);
        LaterStart second(folder(), u"x11-0"_qs, 10s);
        QTest::qWait(200);
        QVERIFY(!second.done());
        first.reset();
        QTRY_VERIFY(second.done());
        QCOMPARE(second.claim(), Claim::First);
        QVERIFY(QFileInfo(second.instance().socketPath()).exists());
    }

    // Of several starts at one moment exactly one is the clock; the others reach it.
    void simultaneousStarts()
    {
        std::vector<std::unique_ptr<LaterStart>> starts;
        for (int i = 0; i < 6; ++i)
            starts.push_back(std::make_unique<LaterStart>(folder(), u"x11-0"_qs, 500ms));
        // Only the one that is the clock ends before its patience; it has no event loop
        // here, so the others end with no answer.
        QTRY_VERIFY(std::all_of(starts.begin(), starts.end(), [](const auto &s) { return s->done(); }));
        const auto firsts = std::count_if(starts.begin(), starts.end(),
                                          [](const auto &s) { return s->claim() == Claim::First; });
        QCOMPARE(firsts, 1);
    }

    void endingRemovesTheSocket()
    {
        QString socket;
        {
            SingleInstance first(folder(), u"x11-0"_qs);
            QCOMPARE(first.claim(1s), Claim::First);
            socket = first.socketPath();
            QVERIFY(QFileInfo(socket).exists());
        }
        QVERIFY(!QFileInfo(socket).exists());
    }

    void unavailable_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing folder") << u"/nonexistent/runtime"_qs;
        QTest::newRow("no folder") << QString();
        QTest::newRow("path too long for a socket") << u"/tmp/"_qs + QString(120, u'x');
    }
    void unavailable()
    {
        QFETCH(QString, folder);
        SingleInstance instance(folder, u"x11-0"_qs);
        QCOMPARE(instance.claim(100ms), Claim::Unavailable);
        QVERIFY(!instance.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
