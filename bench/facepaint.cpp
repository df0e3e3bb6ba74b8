// What a new milliseconds face costs the label that shows it, painting included: the face
// label, which keeps the glyphs of its text's form and swaps in the new digits, beside a
// plain label, which lays the whole text out again at every paint. In-process only (run it
// with QT_QPA_PLATFORM=offscreen): what reaching the X server costs is bench/compare's.
#include "facelabel.h"

#include <QLabel>
#include <QTest>
#include <QTime>

class BenchFacePaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFace_data()
    {
        QTest::addColumn<bool>("keptGlyphs");
        QTest::newRow("face label") << true;
        QTest::newRow("plain label") << false;
    }
    void newFace()
    {
        QFETCH(bool, keptGlyphs);
        QWidget window;
        auto *face = keptGlyphs ? new ravix::FaceLabel(&window) : nullptr;
        QLabel *label = face ? face : new QLabel(&window);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QFont font(QStringLiteral("IPAPGothic"));
        font.setBold(true);
        font.setPointSize(15);
        label->setFont(font);
        const auto show = [&](int ms) {
            const QString text = QTime::fromMSecsSinceStartOfDay(ms).toString(QStringLiteral("HH:mm:ss:zzz"));
            if (face)
                face->showFace(text);
            else
                label->setText(text);
        };
        show(0);
        label->setFixedSize(label->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A frame a sixtieth of a second after the last, as the clock shows them.
        int ms = 0;
        QBENCHMARK
        {
            show(ms += 17);
            label->repaint();
        }
        QCOMPARE(face != nullptr && face->drawsKeptGlyphs(), keptGlyphs);
    }
};

QTEST_MAIN(BenchFacePaint)
#include "facepaint.moc"
