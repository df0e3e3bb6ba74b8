#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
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
    LaterStart(const QString &folder, const QString &key, std::chrono::milliseconds patience)
        : m_instance(std::make_unique<SingleInstance>(folder, key)), m_thread([this, patience] {
              m_claim = m_instance->claim(patience);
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
