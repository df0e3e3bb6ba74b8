#include "canberrasound.h"
#include "fakesoundlibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ravix;
using ravix::test::FakeSoundLibrary;
using Overlap = SoundPlayer::Overlap;

class TestCanberraSound : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *name : {"slow.wav", "b.wav"}) {
            QFile file(path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    // A clock that never makes a sound has no sound thread, and so never loads the library.
    void nothingBeforeTheFirstSound()
    {
        int made = 0;
        FakeSoundLibrary library;
        {
            CanberraSound sound([&made, maker = library.maker()](SoundOutput::FileFailed failed) {
                ++made;
                return maker(std::move(failed));
            });
            QCOMPARE(made, 0);
            sound.beep();
            QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 beep"_qs}));
        }
        QCOMPARE(made, 1);
    }

    // The way out: a sound that waits behind a start that hangs is played by a fresh
    // thread on a connection of its own; the hung thread ends once the library returns.
    void hungStartIsLeftBehind()
    {
        FakeSoundLibrary library;
        CanberraSound sound(library.maker());
        const QString slow = path(u"slow.wav"_qs);
        const QString b = path(u"b.wav"_qs);
        library.holdUp(u"file "_qs + slow);
        sound.playWave(slow, Overlap::DropIfPlaying);
        QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 file "_qs + slow}));
        sound.playWave(b, Overlap::Interrupt);
        QTRY_VERIFY_WITH_TIMEOUT(library.callsEndWith({u"2 connect"_qs, u"2 file "_qs + b}), 10000);
        library.letGo();
        QTRY_VERIFY(library.calls().contains(u"1 gone"_qs));
        QVERIFY(!library.calls().contains(u"1 file "_qs + b));
    }

    // The clock's end closes the connection on the sound thread, and does not wait for a
    // thread that hangs.
    void endDoesNotWaitForAHungLibrary_data()
    {
        QTest::addColumn<bool>("hung");
        QTest::newRow("the library answers") << false;
        QTest::newRow("the library hangs") << true;
    }
    void endDoesNotWaitForAHungLibrary()
    {
        QFETCH(bool, hung);
        FakeSoundLibrary library;
        if (hung)
            library.holdUp(u"beep"_qs);
        {
            CanberraSound sound(library.maker());
            sound.beep();
            QTRY_COMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 beep"_qs}));
        }
        const QStringList closed{u"1 connect"_qs, u"1 beep"_qs, u"1 disconnect"_qs, u"1 gone"_qs};
        if (!hung) {
            QCOMPARE(library.calls(), closed);
            return;
        }
        QCOMPARE(library.calls(), (QStringList{u"1 connect"_qs, u"1 beep"_qs}));
        library.letGo();
        QTRY_COMPARE(library.calls(), closed);
    }
};

QTEST_GUILESS_MAIN(TestCanberraSound)
#include "tst_canberrasound.moc"
