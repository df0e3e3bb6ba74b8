#include "windowplace.h"

#include <QTest>

using namespace ravix;

class TestWindowPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run of moves by the clock ("m x,y"), answers of the window system ("a x,y") and
    // readings of Qt's idea of the place ("r x,y"), each with what it returned (+ true,
    // - false), and the place after the last.
    void movesAndReports_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("the first report is taken") << QStringLiteral("r 300,200 +") << QPoint(300, 200);
        QTest::newRow("a move to where it stands asks nothing")
            << QStringLiteral("r 5,5 + m 5,5 -") << QPoint(5, 5);
        QTest::newRow("confirmations come late, in order")
            << QStringLiteral("r 0,0 - m 10,0 + m 20,0 + m 30,0 + r 10,0 - r 20,0 - r 30,0 -")
            << QPoint(30, 0);
        QTest::newRow("a report of an older move after a newer one")
            << QStringLiteral("m 10,0 + m 20,0 + r 20,0 - r 10,0 -") << QPoint(20, 0);
        QTest::newRow("no confirmation at all: the stale place is no news")
            << QStringLiteral("r 0,0 - m 10,0 + r 0,0 - m 20,0 + r 0,0 -") << QPoint(20, 0);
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
            << QStringLiteral("m 10,0 + m 20,0 + a 10,0 - a 20,0 -") << QPoint(20, 0);
        QTest::newRow("the window manager's own place, answered twice, is taken over once")
            << QStringLiteral("m 10,0 + a 10,0 - a 0,40 + a 0,40 - m 0,39 + a 0,39 -") << QPoint(0, 39);
        QTest::newRow("Qt's idea left behind by a long drift is no news") << QStringLiteral("r 1,0 + ") + [] {
            QString moves;
            for (int x = 2; x <= 70; ++x)
                moves += QStringLiteral("m %1,0 + a %1,0 - r 1,0 - ").arg(x);
            return moves;
        }() << QPoint(70, 0);
        QTest::newRow("Qt's idea that changes is taken over, answered or not")
            << QStringLiteral("r 1,0 + m 2,0 + a 2,0 - r 300,0 +") << QPoint(300, 0);
    }
    void movesAndReports()
    {
        QFETCH(QString, run);
        QFETCH(QPoint, place);
        WindowPlace p;
        const QStringList words = run.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(words.size() % 3, 0);
        for (qsizetype i = 0; i < words.size(); i += 3) {
            const QStringList xy = words[i + 1].split(u',');
            const QPoint at(xy[0].toInt(), xy[1].toInt());
            const bool answer = words[i] == u"m"   ? p.moveTo(at)
                                : words[i] == u"a" ? p.answered(at)
                                                   : p.reported(at);
            QVERIFY2(answer == (words[i + 2] == u"+"), qPrintable(words.mid(0, i + 3).join(u' ')));
        }
        QCOMPARE(p.place(), place);
    }
};

QTEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
