#include "facelabel.h"

#include <QFont>
#include <QLabel>
#include <QTest>

using namespace ravix;

class TestFaceLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever faces follow each other, and whatever font the face has, the label stands
    // exactly as large as a plain label with the same text and font wants to be.
    void sizeFollowsTheText_data()
    {
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("seconds") << QStringList{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"),
                                                QStringLiteral("15:11:11"), QStringLiteral("19:59:59")}
                                 << 12;
        QTest::newRow("milliseconds, large")
            << QStringList{QStringLiteral("09:05:07:040"), QStringLiteral("09:05:07:057"),
                           QStringLiteral("11:11:11:111")}
            << 40;
        QTest::newRow("am to pm") << QStringList{QStringLiteral("am 11:59"), QStringLiteral("pm 12:00")}
                                  << 12;
        QTest::newRow("uptime gaining a digit")
            << QStringList{QStringLiteral("9時間 59分 59秒 経過"), QStringLiteral("10時間 0分 0秒 経過")}
            << 12;
        QTest::newRow("to an empty face and back")
            << QStringList{QStringLiteral("15:04"), QString(), QStringLiteral("15:05")} << 12;
    }
    void sizeFollowsTheText()
    {
        QFETCH(QStringList, faces);
        QFETCH(int, pointSize);
        QWidget window;
        FaceLabel face(&window);
        QLabel plain;
        QFont font(QStringLiteral("IPAPGothic"));
        font.setBold(true);
        font.setPointSize(pointSize);
        face.setFont(font);
        plain.setFont(font);
        face.fitToText();
        window.show();
        for (const QString &text : faces) {
            face.showFace(text);
            plain.setText(text);
            QCOMPARE(face.text(), text);
            QCOMPARE(face.size(), plain.sizeHint());
        }
        // A new font size takes effect at the next fit.
        font.setPointSize(pointSize * 2);
        face.setFont(font);
        plain.setFont(font);
        face.fitToText();
        QCOMPARE(face.size(), plain.sizeHint());
        face.showFace(faces.first());
        plain.setText(faces.first());
        QCOMPARE(face.size(), plain.sizeHint());
    }
};

QTEST_MAIN(TestFaceLabel)
#include "tst_facelabel.moc"
