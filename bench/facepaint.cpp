// What a new milliseconds face costs the label that shows it, painting included: the face
// label, which keeps its text's form and puts the pictures of the changed digits on its
// surface, beside a plain label, which lays the whole text out again at every paint.
// In-process only (run it with QT_QPA_PLATFORM=offscreen): what reaching the X server costs
// is bench/compare's and bench/instructions'.
#include "facelabel.h"
#include "facesurface.h"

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
        auto *plain = face ? nullptr : new QLabel(&window);
        QWidget *label = face ? static_cast<QWidget *>(face) : plain;
        if (plain)
            plain->setAlignment(Qt::AlignCenter);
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
                plain->setText(text);
        };
        show(0);
        label->setFixedSize(label->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (face)
            QTRY_VERIFY(face->surface() && face->surface()->isExposed());
        // A frame a sixtieth of a second after the last, as the clock shows them; the face
        // keeps its form, and makes the digits' pictures, from the second frame on.
        int ms = 0;
        for (int frame = 0; frame < 2; ++frame)
            show(ms += 17);
        QBENCHMARK
        {
            show(ms += 17);
            // The face has shown itself; the plain label paints at its repaint.
            if (plain)
                plain->repaint();
        }
        QCOMPARE(face != nullptr && face->showsDigitImages(), keptGlyphs);
    }
};

QTEST_MAIN(BenchFacePaint)
#include "facepaint.moc"
