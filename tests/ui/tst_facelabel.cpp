#include "facelabel.h"
#include "facesurface.h"

#include <QAccessible>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QTest>

using namespace ravix;

// Where two pictures first differ, for a failure's message.
QString difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return QStringLiteral(": %1x%2 (%3) against %4x%5 (%6)")
            .arg(a.width())
            .arg(a.height())
            .arg(a.format())
            .arg(b.width())
            .arg(b.height())
            .arg(b.format());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral(": at (%1, %2) %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return {};
}

// Shows the window with the face inside it, off its corner, and waits until the face's
// own window is exposed.
void showFace(QWidget &window, FaceLabel &face)
{
    window.resize(900, 300);
    face.move(7, 11);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(face.surface());
    QTRY_VERIFY(face.surface()->isExposed());
}

// The region of every paint event the watched widget receives.
class PaintWatch : public QObject
{
public:
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

class TestFaceLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever faces follow each other, and whatever font the face has, the face stands
    // exactly as large as a plain label with the same text and font wants to be, and a
    // screen reader reads it as the text it shows.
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
        QCOMPARE(QFontInfo(face.font()).family(), font.family());
        face.fitToText();
        window.show();
        for (const QString &text : faces) {
            face.showFace(text);
            plain.setText(text);
            QCOMPARE(face.text(), text);
            QCOMPARE(face.size(), plain.sizeHint());
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&face);
            QCOMPARE(reader->role(), QAccessible::StaticText);
            QCOMPARE(reader->text(QAccessible::Name), text);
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

    // A new face of the same form reaches the screen as the changed digits alone, through the
    // face's own surface: the label is not repainted for it. A face of another form shows
    // the whole face. So it goes whether the digits go as pictures or are painted (digits so
    // close that three of them reach one column).
    void repaintsOnlyTheChangedDigits_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("digitImages");
        QTest::newRow("digits as pictures") << QStringLiteral("IPAPGothic") << 15 << true;
        QTest::newRow("digits painted") << QStringLiteral("P052") << 5 << false;
    }
    void repaintsOnlyTheChangedDigits()
    {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(bool, digitImages);
        QWidget window;
        FaceLabel face(&window);
        QFont font(family);
        font.setBold(true);
        font.setPointSize(pointSize);
        face.setFont(font);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(face.surface());
        QTRY_VERIFY(face.surface()->isExposed());
        face.showFace(QStringLiteral("09:05:07:040"));
        face.showFace(QStringLiteral("09:05:07:057"));
        QVERIFY(face.keepsLayout());
        QCOMPARE(face.showsDigitImages(), digitImages);
        QCoreApplication::processEvents();
        PaintWatch watch;
        face.installEventFilter(&watch);
        QRegion shown;
        connect(face.surface(), &FaceSurface::shown, this,
                [&shown](const QRegion &region) { shown += region; });
        const auto show = [&](const QString &text) {
            shown = QRegion();
            face.showFace(text);
            QCoreApplication::processEvents();
        };
        // The last two digits stand in the last quarter of the face.
        show(QStringLiteral("09:05:07:073"));
        QVERIFY(!shown.isEmpty());
        const QRect lastTwo = shown.boundingRect();
        QVERIFY2(lastTwo.left() > face.width() * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(lastTwo.left()).arg(face.width())));
        QVERIFY(lastTwo.right() < face.width());
        show(QStringLiteral("09:05:08:001"));
        QVERIFY(shown.boundingRect().left() < lastTwo.left());
        QVERIFY(shown.boundingRect().left() > face.width() / 2);
        QCOMPARE(watch.painted, QRegion());
        show(QStringLiteral("9:05:08:018"));
        QCOMPARE(shown, QRegion(face.rect()));
    }

    // The face, as the label paints it and as its surface shows it on the screen (from the
    // pictures of its digits, the kept glyphs or its text), is the face a plain label paints,
    // pixel for pixel, from the first text to the last, through a change of the look
    // mid-way; where the digits cannot be swapped in place, the label paints as a plain
    // label. (Under an X server the surface is read back from the server, at one, two and
    // one and a half device pixels a pixel.)
    void paintsAsAPlainLabel_data()
    {
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        // Whether the face is drawn from the kept glyphs at the first look, and at the second
        // (three points larger, other colours).
        QTest::addColumn<bool>("keptGlyphs");
        QTest::addColumn<bool>("keptGlyphsLater");
        // Where the glyphs are kept, whether new digits reach the screen as pictures of them,
        // at the first look and at the second.
        QTest::addColumn<bool>("digitImages");
        QTest::addColumn<bool>("digitImagesLater");
        const QString gothic = QStringLiteral("IPAPGothic");
        // Qt does not hint the glyphs of scaled text: unhinted, the digits of more sizes are
        // alike.
        const bool scaled = qApp->devicePixelRatio() > 1;
        QTest::newRow("24 h with seconds")
            << QStringList{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"), QStringLiteral("15:04:59"),
                           QStringLiteral("15:05:00"), QStringLiteral("23:59:59")}
            << gothic << 15 << true << true << true << true;
        QTest::newRow("milliseconds")
            << QStringList{QStringLiteral("09:05:07:040"), QStringLiteral("09:05:07:057"),
                           QStringLiteral("09:05:07:073"), QStringLiteral("09:05:08:001"),
                           QStringLiteral("19:48:26:394")}
            << gothic << 15 << true << true << true << true;
        QTest::newRow("milliseconds, so small that the digits differ in width")
            << QStringList{QStringLiteral("00:00:00:000"), QStringLiteral("12:34:56:789"),
                           QStringLiteral("23:59:59:999")}
            << gothic << 4 << false << scaled << false << scaled;
        QTest::newRow("12 h, am to pm")
            << QStringList{QStringLiteral("am 11:59:58"), QStringLiteral("am 11:59:59"),
                           QStringLiteral("pm 12:00:00"), QStringLiteral("pm 12:00:01")}
            << gothic << 15 << true << true << true << true;
        QTest::newRow("uptime gaining a digit")
            << QStringList{QStringLiteral("9時間 59分 58秒 経過"), QStringLiteral("9時間 59分 59秒 経過"),
                           QStringLiteral("10時間 0分 0秒 経過"), QStringLiteral("10時間 0分 1秒 経過"),
                           QStringLiteral("10時間 0分 2秒 経過")}
            << gothic << 15 << true << true << true << true;
        QTest::newRow("fixed-width font")
            << QStringList{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"), QStringLiteral("21:17:48")}
            << QStringLiteral("IPAGothic") << 30 << true << true << true << true;
        QTest::newRow("a script font whose digits differ in width")
            << QStringList{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"), QStringLiteral("21:17:48")}
            << QStringLiteral("Z003") << 15 << false << false << false << false;
        QTest::newRow("a digit reaching past its advance, hinted")
            << QStringList{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"), QStringLiteral("15:14:14")}
            << gothic << 20 << scaled << true << true << true;
        QTest::newRow("a digit reaching past its advance")
            << QStringList{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"), QStringLiteral("15:14:14")}
            << QStringLiteral("URW Bookman") << 13 << false << true << true << true;
        QTest::newRow("a font so small that three digits reach one column")
            << QStringList{QStringLiteral("09:05:07:040"), QStringLiteral("09:05:07:057"),
                           QStringLiteral("09:05:07:073"), QStringLiteral("09:05:08:001"),
                           QStringLiteral("19:48:26:394")}
            << QStringLiteral("P052") << 5 << true << true << false << true;
    }
    void paintsAsAPlainLabel()
    {
        QFETCH(QStringList, faces);
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(bool, keptGlyphs);
        QFETCH(bool, keptGlyphsLater);
        QFETCH(bool, digitImages);
        QFETCH(bool, digitImagesLater);
        QWidget window;
        FaceLabel face(&window);
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(Qt::AlignCenter);
        plain.setAutoFillBackground(true);
        const auto setLook = [&](QColor back, QColor text, int points) {
            QPalette colours = face.palette();
            colours.setColor(QPalette::Window, back);
            colours.setColor(QPalette::WindowText, text);
            face.setPalette(colours);
            plain.setPalette(colours);
            QFont font(family);
            font.setBold(true);
            font.setPointSize(points);
            face.setFont(font);
            plain.setFont(font);
            // A font that is not installed would be stood in for by another, testing that one.
            // (Qt names the foundry where two have the font.)
            QCOMPARE(QFontInfo(face.font()).family().section(QStringLiteral(" ["), 0, 0), family);
            face.fitToText();
        };
        // What reached the screen.
        const auto shown = [&face] {
            return face.screen()
                ->grabWindow(face.surface()->winId(), 0, 0, face.width(), face.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto compare = [&](const QString &text) {
            face.showFace(text);
            plain.setText(text);
            plain.setFixedSize(face.size());
            QCOMPARE(face.text(), text);
            const QImage painted = face.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(painted == expected, qPrintable(text));
            QVERIFY2(shown() == expected, qPrintable(text));
        };
        setLook(QColor(0, 0, 128), QColor(255, 255, 0), pointSize);
        showFace(window, face);
        if (QTest::currentTestFailed())
            return;
        for (const QString &text : faces)
            compare(text);
        QCOMPARE(face.keepsLayout(), keptGlyphs);
        QCOMPARE(face.showsDigitImages(), keptGlyphs && digitImages);
        // A new colour and a new size take effect at once, and the images follow them.
        setLook(QColor(240, 240, 240), QColor(200, 0, 0), pointSize + 3);
        for (const QString &text : faces)
            compare(text);
        QCOMPARE(face.keepsLayout(), keptGlyphsLater);
        QCOMPARE(face.showsDigitImages(), keptGlyphsLater && digitImagesLater);
        // The face is opaque whether or not it is asked to fill its background: no frame
        // lets the window show through.
        face.setAutoFillBackground(false);
        compare(faces.at(faces.size() - 2));
        compare(faces.last());
        QCOMPARE(face.keepsLayout(), keptGlyphsLater);
        // Margins move the text, kept glyphs and all.
        face.setContentsMargins(3, 5, 8, 2);
        plain.setContentsMargins(3, 5, 8, 2);
        face.fitToText();
        QCOMPARE(face.size(), plain.sizeHint());
        compare(faces.at(faces.size() - 2));
        compare(faces.last());
        QCOMPARE(face.keepsLayout(), keptGlyphsLater);
        QCOMPARE(face.showsDigitImages(), keptGlyphsLater && digitImagesLater);
        // A disabled face looks as a disabled label does.
        face.setEnabled(false);
        plain.setEnabled(false);
        compare(faces.first());
        compare(faces.last());
        QVERIFY(!face.keepsLayout());
    }

    // With the desk's look (an outline round the digits, a see-through background, or
    // both) the face, as the label paints it and as its surface shows it, is what a plain
    // painter draws: the background (or nothing), the text in the outline's colour one
    // pixel off to every side and corner, and the text over it, pixel for pixel at every
    // scale; a new look takes effect at once, and digits still go as pictures where they
    // did.
    void paintsWithTheDeskLook_data()
    {
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("seeThrough");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<bool>("digitImages");
        const QStringList seconds{QStringLiteral("15:04:05"), QStringLiteral("15:04:06"),
                                  QStringLiteral("15:04:59"), QStringLiteral("15:05:00"),
                                  QStringLiteral("23:59:59")};
        const QStringList milliseconds{QStringLiteral("09:05:07:040"), QStringLiteral("09:05:07:057"),
                                       QStringLiteral("09:05:08:001"), QStringLiteral("19:48:26:394")};
        QTest::newRow("outlined") << seconds << 20 << false << true << true;
        QTest::newRow("see-through") << seconds << 20 << true << false << true;
        QTest::newRow("see-through and outlined") << seconds << 20 << true << true << true;
        QTest::newRow("milliseconds, outlined") << milliseconds << 20 << false << true << true;
        QTest::newRow("12 h, see-through and outlined")
            << QStringList{QStringLiteral("am 11:59:59"), QStringLiteral("pm 12:00:00")} << 20 << true << true
            << true;
        // The outline makes neighbouring digits reach one column three at a time: no pictures.
        QTest::newRow("so small that the outlines touch") << milliseconds << 6 << true << true << false;
    }
    void paintsWithTheDeskLook()
    {
        QFETCH(QStringList, faces);
        QFETCH(int, pixelSize);
        QFETCH(bool, seeThrough);
        QFETCH(bool, outline);
        QFETCH(bool, digitImages);
        const QColor back(0, 0, 128);
        const QColor text(255, 255, 0);
        const QColor rim(200, 0, 40);
        QWidget window;
        FaceLabel face(&window);
        QPalette colours = face.palette();
        colours.setColor(QPalette::Window, back);
        colours.setColor(QPalette::WindowText, text);
        face.setPalette(colours);
        QFont font(QStringLiteral("IPAPGothic"));
        font.setBold(true);
        font.setPixelSize(pixelSize);
        face.setFont(font);
        face.fitToText();
        FaceLabel::Look look;
        look.seeThrough = seeThrough;
        if (outline)
            look.outline = rim;
        face.setLook(look);
        QCOMPARE(face.look(), look);
        // As a plain painter draws the look, at the face's scale; composed over black, as a
        // window without an alpha channel would show it.
        const auto expected = [&](const QString &shownText) {
            const qreal ratio = face.devicePixelRatioF();
            QImage image((QSizeF(face.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(seeThrough ? QColor(Qt::transparent) : back);
            QPainter painter(&image);
            painter.setFont(face.font());
            const QRect all(QPoint(), face.size());
            const int flags = Qt::AlignCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
            if (outline) {
                painter.setPen(rim);
                for (const QPoint off : {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(-1, 0),
                                         QPoint(1, 0), QPoint(-1, 1), QPoint(0, 1), QPoint(1, 1)})
                    painter.drawText(all.translated(off), flags | Qt::TextDontClip, shownText);
            }
            painter.setPen(text);
            painter.drawText(all, flags, shownText);
            painter.end();
            return image;
        };
        const auto opaque = [](const QImage &image) {
            QImage over(image.size(), QImage::Format_RGB32);
            over.setDevicePixelRatio(image.devicePixelRatio());
            over.fill(Qt::black);
            QPainter painter(&over);
            painter.drawImage(QPoint(), image);
            return over;
        };
        // What reached the screen: the pixels as the window holds them, alpha and all where it
        // has an alpha channel (an X server), or as shown over black (offscreen).
        const auto compare = [&](const QString &shownText) {
            face.showFace(shownText);
            const QImage wanted = expected(shownText);
            const QImage painted = face.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(painted == wanted, qPrintable(shownText + difference(painted, wanted)));
            QImage onScreen = face.screen()
                                  ->grabWindow(face.surface()->winId(), 0, 0, face.width(), face.height())
                                  .toImage();
            const QImage shownWanted = onScreen.hasAlphaChannel() ? wanted : opaque(wanted);
            onScreen = onScreen.convertToFormat(shownWanted.format());
            onScreen.setDevicePixelRatio(shownWanted.devicePixelRatio());
            QVERIFY2(onScreen == shownWanted, qPrintable(shownText + difference(onScreen, shownWanted)));
        };
        showFace(window, face);
        if (QTest::currentTestFailed())
            return;
        for (const QString &t : faces)
            compare(t);
        QCOMPARE(face.showsDigitImages(), digitImages && face.keepsLayout());
        // Back to the plain look and to this one again, at once.
        face.setLook({});
        QTRY_VERIFY(face.surface() && face.surface()->isExposed());
        face.showFace(faces.first());
        QVERIFY(face.grab().toImage().convertToFormat(QImage::Format_RGB32) !=
                opaque(expected(faces.first())));
        face.setLook(look);
        QTRY_VERIFY(face.surface() && face.surface()->isExposed());
        for (const QString &t : faces)
            compare(t);
    }
};

QTEST_MAIN(TestFaceLabel)
#include "tst_facelabel.moc"
