#include "fakesoundlibrary.h"
#include "soundthread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/types.h>

using namespace ravix;
using namespace std::chrono_literals;
using ravix::test::FakeSoundLibrary;
using Overlap = SoundPlayer::Overlap;
using Request = SoundThread::Request;

namespace {

Request beep(SoundClock::time_point asked = SoundClock::now())
{
    return {.kind = SoundKind::Beep, .overlap = Overlap::DropIfPlaying, .file = {}, .asked = asked};
}

Request wave(const QString &path, Overlap overlap, SoundClock::time_point asked = SoundClock::now())
{
    return {.kind = SoundKind::Wave,
            .overlap = overlap,
            .file = QFile::encodeName(path).toStdString(),
            .asked = asked};
}

// The library's call that plays the file, as the fake names it; and as it notes it, by output.
QString playing(const QString &path)
{
    return u"file "_qs + path;
}
QString fileCall(int output, const QString &path)
{
    return QString::number(output) + u' ' + playing(path);
}

} // namespace

class TestSoundThread : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    void post(SoundThread &thread, Request request) { (void)thread.post(std::move(request)); }

private Q_SLOTS:
    // The files the sounds name: regular ones, links, a named pipe and a folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
            QFile file(path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(::mkfifo(QFile::encodeName(path(u"pipe.wav"_qs)).constData(), 0600), 0);
        QVERIFY(QDir(m_dir.path()).mkdir(u"folder.wav"_qs));
        QVERIFY(QFile::link(path(u"a.wav"_qs), path(u"link.wav"_qs)));
        QVERIFY(QFile::link(path(u"pipe.wav"_qs), path(u"link-to-pipe.wav"_qs)));
    }

    // A chime gives way to a file of ours that plays, whatever its own file; a try stops
    // it, whatever its own; the beep sounds over it.
    void followsTheRules()
    {
        FakeSoundLibrary library;
        SoundThread thread(library.maker());
        const QString missing = path(u"missing.wav"_qs);
        post(thread, wave(path(u"a.wav"_qs), Overlap::DropIfPlaying));
        post(thread, wave(path(u"b.wav"_qs), Overlap::DropIfPlaying));
        post(thread, wave(missing, Overlap::DropIfPlaying));
        post(thread, wave(path(u"c.wav"_qs), Overlap::Interrupt));
        post(thread, beep());
        post(thread, wave(missing, Overlap::Interrupt));
        post(thread, wave(path(u"d.wav"_qs), Overlap::DropIfPlaying));
        const QStringList played{u"1 connect"_qs, fileCall(1, path(u"a.wav"_qs)),
                                 u"1 stop"_qs,    fileCall(1, path(u"c.wav"_qs)),
                                 u"1 beep"_qs,    u"1 stop"_qs,
                                 u"1 beep"_qs,    fileCall(1, path(u"d.wav"_qs))};
        QTRY_COMPARE(library.calls(), played);
        library.fileEnds();
        post(thread, wave(path(u"b.wav"_qs), Overlap::DropIfPlaying));
        QTRY_COMPARE(library.calls(), played + QStringList{fileCall(1, path(u"b.wav"_qs))});
    }

    // Only regular files, or links to them, reach the library; anything else gives the
    // beep without being opened (a named pipe would block the reading for ever).
    void onlyRegularFilesReachTheLibrary_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("played");
        QTest::newRow("regular file") << u"a.wav"_qs << true;
        QTest::newRow("link to a regular file") << u"link.wav"_qs << true;
        QTest::newRow("named pipe") << u"pipe.wav"_qs << false;
        QTest::newRow("link to a named pipe") << u"link-to-pipe.wav"_qs << false;
        QTest::newRow("folder") << u"folder.wav"_qs << false;
        QTest::newRow("missing") << u"missing.wav"_qs << false;
        QTest::newRow("device") << u"/dev/null"_qs << false;
        QTest::newRow("empty path") << QString() << false;
    }
    void onlyRegularFilesReachTheLibrary()
    {
        QFETCH(QString, name);
        QFETCH(bool, played);
        const QString file = name.isEmpty() || name.startsWith(u'/') ? name : path(name);
        FakeSoundLibrary library;
        SoundThread thread(library.maker());
        for (const Overlap overlap : {Overlap::DropIfPlaying, Overlap::Interrupt})
            post(thread, wave(file, overlap));
        const QString call = played ? fileCall(1, file) : u"1 beep"_qs;
        // The second one, a try, stops the first where that plays.
        const QStringList calls = played ? QStringList{u"1 connect"_qs, call, u"1 stop"_qs, call}
                                         : QStringList{u"1 connect"_qs, call, call};
        QTRY_COMPARE(library.calls(), calls);
    }

    // A file the library cannot start, or that ends with an error, gives the beep.
    void unplayableFileGivesTheBeep_data()
    {
        QTest::addColumn<bool>("refusedAtStart");
        QTest::newRow("refused at the start") << true;
        QTest::newRow("failed once playing") << false;
    }
    void unplayableFileGivesTheBeep()
    {
        QFETCH(bool, refusedAtStart);
        FakeSoundLibrary library;
        library.setFilesStart(!refusedAtStart);
        SoundThread thread(library.maker());
        post(thread, wave(path(u"a.wav"_qs), Overlap::DropIfPlaying));
        const QStringList started{u"1 connect"_qs, fileCall(1, path(u"a.wav"_qs))};
        if (!refusedAtStart) {
            QTRY_COMPARE(library.calls(), started);
            library.fileFails();
        }
        QTRY_COMPARE(library.calls(), started + QStringList{u"1 beep"_qs});
    }

    // A connection that broke since it was made is made once more, and the sound with it;
    // a server gone for good costs no second try of the sound.
    void lostConnectionIsMadeOnceMore_data()
    {
        QTest::addColumn<bool>("isWave");
        QTest::addColumn<bool>("serverBack");
        QTest::addColumn<QStringList>("afterLoss");
        const QString a = path(u"a.wav"_qs);
        QTest::newRow("beep") << false << true
                              << QStringList{u"1 beep"_qs, u"1 disconnect"_qs, u"1 connect"_qs, u"1 beep"_qs};
        QTest::newRow("file") << true << true
                              << QStringList{fileCall(1, a), u"1 disconnect"_qs, u"1 connect"_qs,
                                             fileCall(1, a)};
        QTest::newRow("beep, server gone")
            << false << false << QStringList{u"1 beep"_qs, u"1 disconnect"_qs, u"1 connect"_qs};
        QTest::newRow("file, server gone")
            << true << false << QStringList{fileCall(1, a), u"1 disconnect"_qs, u"1 connect"_qs};
    }
    void lostConnectionIsMadeOnceMore()
    {
        QFETCH(bool, isWave);
        QFETCH(bool, serverBack);
        QFETCH(QStringList, afterLoss);
        FakeSoundLibrary library;
        SoundThread thread(library.maker());
        post(thread, beep());
        QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 beep"_qs}));
        const QString a = path(u"a.wav"_qs);
        library.loseConnectionAt(isWave ? playing(a) : u"beep"_qs);
        library.setServerUp(serverBack);
        post(thread, isWave ? wave(a, Overlap::DropIfPlaying) : beep());
        QTRY_COMPARE(library.calls(), QStringList({u"1 connect"_qs, u"1 beep"_qs}) + afterLoss);
    }

    // A chime is rare: a server that was not there at one sound is asked again at the
    // next, however soon, so that a server that has come up since is heard.
    void serverThatComesUpIsFoundByTheNextSound()
    {
        FakeSoundLibrary library;
        library.setServerUp(false);
        SoundThread thread(library.maker());
        post(thread, wave(path(u"a.wav"_qs), Overlap::DropIfPlaying));
        QTRY_COMPARE(library.calls(), QStringList{u"1 connect"_qs});
        library.setServerUp(true);
        post(thread, beep());
        QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 connect"_qs, u"1 beep"_qs}));
    }

    // A sound that waited too long is dropped before it costs a connection.
    void lateSoundIsDropped()
    {
        FakeSoundLibrary library;
        SoundThread thread(library.maker());
        const SoundClock::time_point late = SoundClock::now() - kSoundTooLate - 1ms;
        post(thread, beep(late));
        post(thread, wave(path(u"a.wav"_qs), Overlap::Interrupt, late));
        post(thread, wave(path(u"b.wav"_qs), Overlap::DropIfPlaying));
        QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, fileCall(1, path(u"b.wav"_qs))}));
    }

    // What the thread's owner sees of it: whether sounds wait behind another, and how long
    // it has been inside a sound. A connection that takes long does not count: a fresh
    // thread would meet the same server.
    void tellsHowLongItIsInsideASound()
    {
        FakeSoundLibrary library;
        SoundThread thread(library.maker());
        const SoundClock::time_point later = SoundClock::now() + 1h;
        QCOMPARE(thread.inSoundFor(later), SoundClock::duration::zero());

        library.holdUp(u"connect"_qs);
        QVERIFY(!thread.post(beep()));
        QTRY_COMPARE(library.calls(), QStringList{u"1 connect"_qs});
        QCOMPARE(thread.inSoundFor(later), SoundClock::duration::zero());
        QVERIFY(thread.post(wave(path(u"a.wav"_qs), Overlap::DropIfPlaying)));
        QVERIFY(thread.soundWaits(SoundClock::now()));

        // Lets the connection go, and holds the file up.
        library.holdUp(playing(path(u"a.wav"_qs)));
        QTRY_VERIFY(library.callsEndWith({u"1 beep"_qs, fileCall(1, path(u"a.wav"_qs))}));
        QVERIFY(thread.inSoundFor(later) > 59min);
        QVERIFY(thread.post(beep()));
        QVERIFY(thread.soundWaits(SoundClock::now()));
        QVERIFY(!thread.soundWaits(SoundClock::now() + kSoundTooLate + 1ms));
        library.letGo();
        QTRY_VERIFY(library.callsEndWith({u"1 beep"_qs}));
        QTRY_COMPARE(thread.inSoundFor(later), SoundClock::duration::zero());
    }

    // Left to itself, a hung thread hands over the sounds that wait, plays none of them,
    // and ends once the library returns, closing its connection.
    void leftThreadHandsOverAndEnds()
    {
        FakeSoundLibrary library;
        SoundThread thread(library.maker());
        const QString a = path(u"a.wav"_qs);
        library.holdUp(playing(a));
        post(thread, wave(a, Overlap::DropIfPlaying));
        QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, fileCall(1, a)}));
        post(thread, beep());
        post(thread, wave(path(u"b.wav"_qs), Overlap::Interrupt));
        const std::deque<Request> waiting = thread.leave();
        QCOMPARE(waiting.size(), std::size_t(2));
        QCOMPARE(waiting[0].kind, SoundKind::Beep);
        QCOMPARE(QString::fromStdString(waiting[1].file), path(u"b.wav"_qs));
        QCOMPARE(waiting[1].overlap, Overlap::Interrupt);
        QVERIFY(!thread.ended());
        library.letGo();
        QTRY_VERIFY(thread.ended());
        QCOMPARE(library.calls(),
                 (QStringList{u"1 connect"_qs, fileCall(1, a), u"1 disconnect"_qs, u"1 gone"_qs}));
    }

    // The end waits for a thread that is not held up, so that its connection is closed;
    // one that hangs is left to itself at once when there is no patience left.
    void finishClosesTheConnection()
    {
        FakeSoundLibrary library;
        {
            SoundThread thread(library.maker());
            post(thread, beep());
            QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 beep"_qs}));
            thread.finish(10s);
            QCOMPARE(library.calls(),
                     (QStringList{u"1 connect"_qs, u"1 beep"_qs, u"1 disconnect"_qs, u"1 gone"_qs}));
        }
        library.holdUp(u"beep"_qs);
        SoundThread hung(library.maker());
        post(hung, beep());
        QTRY_VERIFY(library.callsEndWith({u"2 connect"_qs, u"2 beep"_qs}));
        hung.finish(0ms);
        QVERIFY(!hung.ended());
        library.letGo();
        QTRY_VERIFY(library.callsEndWith({u"2 disconnect"_qs, u"2 gone"_qs}));
        QVERIFY(hung.ended());
    }
};

QTEST_GUILESS_MAIN(TestSoundThread)
#include "tst_soundthread.moc"
