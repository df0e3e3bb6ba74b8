#include "windowplace.h"

#include <QTest>

using namespace ravix;

class TestWindowPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run of moves by the clock on the user's behalf ("m x,y") and instead of the user's
    // place ("s x,y"), answers of the window system ("a x,y"), its word when asked ("f x,y")
    // and readings of Qt's idea of the place ("r x,y"), each with what it returned: for a
    // move "+" asked of the window system or "-" not, for the word "+" taken over, "c" a
    // confirmation or "-" no news; "u x,y ." checks the user's place. The run starts from
    // the stored place 360,150, and ends with the place where the window stands.
    void movesAndReports_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("the first report is taken") << QStringLiteral("r 300,200 +") << QPoint(300, 200);
        QTest::newRow("the first move is asked for, even of 0,0")
            << QStringLiteral("m 0,0 +") << QPoint(0, 0);
        QTest::newRow("a move to where it stands asks nothing")
            << QStringLiteral("r 5,5 + m 5,5 -") << QPoint(5, 5);
        QTest::newRow("Qt's idea of the clock's own moves is no news, and confirms none")
            << QStringLiteral("r 0,0 + m 10,0 + m 20,0 + m 30,0 + r 10,0 - r 20,0 - r 30,0 - u 360,150 .")
            << QPoint(30, 0);
        QTest::newRow("a report of an older move after a newer one")
            << QStringLiteral("m 10,0 + m 20,0 + r 20,0 - r 10,0 -") << QPoint(20, 0);
        QTest::newRow("no confirmation at all: the stale place is no news")
            << QStringLiteral("r 0,0 + m 10,0 + r 0,0 - m 20,0 + r 0,0 -") << QPoint(20, 0);
        QTest::newRow("the window manager's own place is taken over")
            << QStringLiteral("m 10,0 + r 10,0 - r 0,40 +") << QPoint(0, 40);
        QTest::newRow("a drag between moves is taken over, and moved on from")
            << QStringLiteral("m 10,0 + r 500,300 + m 495,300 + r 495,300 -") << QPoint(495, 300);
        QTest::newRow("a place once asked for and long since passed is taken over")
            << QStringLiteral("m 1,0 + ") +
                   [] {
                       QString moves;
                       for (int x = 2; x <= 70; ++x)
                           moves += QStringLiteral("m %1,0 + ").arg(x);
                       return moves;
                   }() +
                   QStringLiteral("r 1,0 +")
            << QPoint(1, 0);
        QTest::newRow("answers in order, late")
            << QStringLiteral("m 10,0 + m 20,0 + a 10,0 c a 20,0 c") << QPoint(20, 0);
        QTest::newRow("the window manager's own place, answered twice, is taken over once")
            << QStringLiteral("m 10,0 + a 10,0 c a 0,40 + a 0,40 - m 0,39 + a 0,39 c") << QPoint(0, 39);
        QTest::newRow("Qt's idea left behind by a long drift is no news") << QStringLiteral("r 1,0 + ") + [] {
            QString moves;
            for (int x = 2; x <= 70; ++x)
                moves += QStringLiteral("m %1,0 + a %1,0 c r 1,0 - ").arg(x);
            return moves;
        }() << QPoint(70, 0);
        QTest::newRow("Qt's idea that changes is taken over, answered or not")
            << QStringLiteral("r 1,0 + m 2,0 + a 2,0 c r 300,0 +") << QPoint(300, 0);
        // A window manager that keeps the window where it stood (beside a panel) answers
        // again with a place it confirmed before.
        QTest::newRow("held at a place confirmed before: taken over")
            << QStringLiteral("m 10,0 + a 10,0 c m 20,0 + a 10,0 + m 30,0 + a 10,0 + a 10,0 -")
            << QPoint(10, 0);
        QTest::newRow("the user's place is the stored one at first")
            << QStringLiteral("u 360,150 .") << QPoint();
        QTest::newRow("the user's place follows the confirmed moves on the user's behalf")
            << QStringLiteral("m 10,0 + m 20,0 + u 360,150 . a 10,0 c u 10,0 . a 20,0 c u 20,0 .")
            << QPoint(20, 0);
        QTest::newRow("a stand-in place is never the user's")
            << QStringLiteral("s 10,0 + a 10,0 c r 10,0 - u 360,150 . m 20,0 + a 20,0 c u 20,0 .")
            << QPoint(20, 0);
        QTest::newRow("a place the window manager forced is never the user's")
            << QStringLiteral("m 300,200 + a 300,200 c a 0,24 + f 0,24 - u 300,200 .") << QPoint(0, 24);
        // A compositor that ignores the clock's moves (weston's Xwayland) says, asked, that
        // the window stands where it started.
        QTest::newRow("moves never carried out leave the user's place")
            << QStringLiteral("m 360,150 + m 340,150 + m 320,150 + f 360,150 c u 360,150 . f 360,150 -")
            << QPoint(320, 150);
        QTest::newRow("asked, the newest move is confirmed before any answer; the late answers leave it")
            << QStringLiteral("m 10,0 + m 20,0 + f 20,0 c u 20,0 . a 10,0 + a 20,0 + u 20,0 .")
            << QPoint(20, 0);
        QTest::newRow("asked with newer moves outstanding, nothing is taken over")
            << QStringLiteral("m 10,0 + a 10,0 c m 20,0 + f 10,0 -") << QPoint(20, 0);
        QTest::newRow("a move on the user's behalf to where the window manager put it counts at once")
            << QStringLiteral("m 10,0 + a 0,40 + m 0,40 - u 0,40 .") << QPoint(0, 40);
        QTest::newRow("a move to a place still unconfirmed waits for its answer")
            << QStringLiteral("m 10,0 + m 10,0 - u 360,150 . a 10,0 c u 10,0 .") << QPoint(10, 0);
    }
    void movesAndReports()
    {
        QFETCH(QString, run);
        QFETCH(QPoint, place);
        WindowPlace p;
        p.start({360, 150});
        const QStringList words = run.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(words.size() % 3, 0);
        const auto news = [](WindowPlace::News n) {
            return n == WindowPlace::News::TakenOver   ? u"+"_qs
                   : n == WindowPlace::News::Confirmed ? u"c"_qs
                                                       : u"-"_qs;
        };
        for (qsizetype i = 0; i < words.size(); i += 3) {
            const QStringList xy = words[i + 1].split(u',');
            const QPoint at(xy[0].toInt(), xy[1].toInt());
            const QString &op = words[i];
            const QString so = words.mid(0, i + 3).join(u' ');
            if (op == u"u") {
                QVERIFY2(p.usersPlace() == at, qPrintable(so));
                continue;
            }
            const QString answer = op == u"m" ? (p.moveTo(at, WindowPlace::Whose::Users) ? u"+"_qs : u"-"_qs)
                                   : op == u"s"
                                       ? (p.moveTo(at, WindowPlace::Whose::StandIn) ? u"+"_qs : u"-"_qs)
                                   : op == u"a" ? news(p.answered(at))
                                   : op == u"f" ? news(p.found(at))
                                                : news(p.reported(at));
            QVERIFY2(answer == words[i + 2], qPrintable(so + u" gave "_qs + answer));
        }
        QCOMPARE(p.place(), place);
    }
};

QTEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
