#include "facelabel.h"
#include "settingsfixture.h"

#include <QColorDialog>

using namespace ravix;
using namespace ravix::test;

namespace {

QLabel *preview(const QWidget *dialog)
{
    return part<QLabel>(dialog, u"CLPanel"_qs);
}

QColor previewColour(const QWidget *dialog, QPalette::ColorRole role)
{
    return preview(dialog)->palette().color(role);
}

// Picks `colour` in the colour dialog that `button` opens, or cancels it.
void pickColour(QWidget *dialog, const char *button, const QColor &colour, bool confirm,
                QColor *startedAt = nullptr)
{
    auto *colours = part<QColorDialog>(dialog, u"ColorDialog1"_qs);
    click(ravix::test::button(dialog, button));
    QTRY_VERIFY(colours->isVisible());
    if (startedAt)
        *startedAt = colours->currentColor();
    colours->setCurrentColor(colour);
    if (confirm)
        colours->accept();
    else
        colours->reject();
    QTRY_VERIFY(!colours->isVisible());
}

} // namespace

class TestDisplayPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preview, as the user first sees it.
    void previewAtFirst()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        QCOMPARE(preview(dialog)->size(), QSize(371, 78));
        QCOMPARE(preview(dialog)->text(), u"12:34:56"_qs);
        QVERIFY(preview(dialog)->font().bold());
    }

    // Milliseconds only with seconds: what each click leaves in both boxes and in timePrecision.
    void precisionBoxes_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("milliseconds");
        QTest::addColumn<int>("type3");
        QTest::newRow("ms ticked while seconds are not") << 0 << u"PreTimeMsec"_qs << true << true << 2;
        QTest::newRow("seconds unticked while both are") << 2 << u"PreTimeSec"_qs << false << false << 0;
        QTest::newRow("ms unticked alone") << 2 << u"PreTimeMsec"_qs << true << false << 1;
        QTest::newRow("seconds ticked") << 0 << u"PreTimeSec"_qs << true << false << 1;
        QTest::newRow("ms ticked while seconds are") << 1 << u"PreTimeMsec"_qs << true << true << 2;
    }
    void precisionBoxes()
    {
        QFETCH(int, stored);
        QFETCH(QString, clicked);
        QFETCH(bool, seconds);
        QFETCH(bool, milliseconds);
        QFETCH(int, type3);
        ClockSettings settings;
        settings.timePrecision = stored;
        SettingsFixture f(&settings);
        SettingsDialog *dialog = f.open();
        click(checkBox(dialog, clicked.toLatin1().constData()));
        QCOMPARE(checkBox(dialog, "PreTimeSec")->isChecked(), seconds);
        QCOMPARE(checkBox(dialog, "PreTimeMsec")->isChecked(), milliseconds);
        QCOMPARE(f.state.pending.timePrecision, type3);
    }

    // The four option groups are independent of each other.
    void optionGroups()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        click(radio(dialog, "HyoujiType3"));
        click(radio(dialog, "PreTime12"));
        click(radio(dialog, "ShintRD4"));
        click(radio(dialog, "fixv3"));
        click(checkBox(dialog, "YMDCheck2"));
        const PendingSettings &p = f.state.pending;
        QCOMPARE(p.faceShows, 2);
        QCOMPARE(p.hourForm, 0);
        QCOMPARE(p.dateHintPlace, 3);
        QCOMPARE(p.hintShowsEraYear, 1);
        QCOMPARE((QList<int>{p.pinTopRight, p.pinBottomRight, p.pinTopLeft, p.pinBottomLeft}),
                 (QList<int>{0, 0, 1, 0}));
        for (const char *name : {"HyoujiType3", "PreTime12", "ShintRD4", "fixv3"})
            QVERIFY2(radio(dialog, name)->isChecked(), name);
    }

    // "右下" gives 0, 1, 0, 0 whatever FixView shows; stored corners load with the last
    // corner that is on winning.
    void corners_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("fixview");
        QTest::addColumn<int>("selected"); // 0: none
        QTest::addColumn<QList<int>>("loaded");
        QTest::newRow("one corner") << QList<int>{0, 0, 1, 0} << 0 << 3 << QList<int>{0, 0, 1, 0};
        QTest::newRow("several corners: the last")
            << QList<int>{1, 0, 0, 1} << 1 << 4 << QList<int>{0, 0, 0, 1};
        QTest::newRow("no corner") << QList<int>{0, 0, 0, 0} << 1 << 0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("unknown value") << QList<int>{0, 2, 0, 0} << 0 << 0 << QList<int>{0, 2, 0, 0};
    }
    void corners()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, fixview);
        QFETCH(int, selected);
        QFETCH(QList<int>, loaded);
        ClockSettings settings;
        settings.pinnedToCorner = fixview;
        settings.pinTopRight = stored[0];
        settings.pinBottomRight = stored[1];
        settings.pinTopLeft = stored[2];
        settings.pinBottomLeft = stored[3];
        SettingsFixture f(&settings);
        SettingsDialog *dialog = f.open();
        const PendingSettings &p = f.state.pending;
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(radio(dialog, QStringLiteral("fixv%1").arg(n).toLatin1().constData())->isChecked(),
                     n == selected);
        QCOMPARE((QList<int>{p.pinTopRight, p.pinBottomRight, p.pinTopLeft, p.pinBottomLeft}), loaded);
        QCOMPARE(checkBox(dialog, "FixView")->isChecked(), fixview == 1);

        click(radio(dialog, "fixv2"));
        QCOMPARE((QList<int>{p.pinTopRight, p.pinBottomRight, p.pinTopLeft, p.pinBottomLeft}),
                 (QList<int>{0, 1, 0, 0}));
        QCOMPARE(p.pinnedToCorner, fixview);
        click(checkBox(dialog, "FixView"));
        QCOMPARE(p.pinnedToCorner, fixview == 1 ? 0 : 1);
    }

    // The font bar sets the working size and the preview's at once; the clock's face
    // changes only with the commit.
    void fontSize()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        QCOMPARE(bar(dialog, "FontBar")->value(), 15);
        key(bar(dialog, "FontBar"), Qt::Key_Right);
        QCOMPARE(f.state.pending.fontSize, 16);
        QCOMPARE(preview(dialog)->font().pointSize(), 16);
        QCOMPARE(f.clock->findChild<FaceLabel *>(u"Label1"_qs)->font().pointSize(), 15);
        click(button(dialog, "Button1"));
        QCOMPARE(f.clock->findChild<FaceLabel *>(u"Label1"_qs)->font().pointSize(), 16);
    }

    // The colour dialog starts at the preview's colour; a confirmed colour stays in the
    // preview until the commit, a cancelled one changes nothing; an activation or a new
    // dialog shows the live colours again.
    void colours()
    {
        ClockSettings stored;
        stored.backgroundColour = 0x000080; // dark red
        stored.textColour = 0x00ff00;       // green
        SettingsFixture f(&stored);
        FaceLabel *face = f.clock->findChild<FaceLabel *>(u"Label1"_qs);
        SettingsDialog *dialog = f.open();
        QColor startedAt;
        pickColour(dialog, "Button5", Qt::blue, true, &startedAt);
        QCOMPARE(startedAt, QColor(128, 0, 0));
        QCOMPARE(previewColour(dialog, QPalette::Window), QColor(Qt::blue));
        pickColour(dialog, "Button6", Qt::yellow, false, &startedAt);
        QCOMPARE(startedAt, QColor(0, 255, 0));
        QCOMPARE(previewColour(dialog, QPalette::WindowText), QColor(0, 255, 0));
        QCOMPARE(face->palette().color(QPalette::Window), QColor(128, 0, 0));

        // Returning from the colour dialog was no activation; the clock and back is.
        f.clockAndBack(dialog);
        QCOMPARE(previewColour(dialog, QPalette::Window), QColor(128, 0, 0));

        // Picked, then Cancel: the clock keeps its colour and a new dialog shows it.
        pickColour(dialog, "Button5", Qt::blue, true);
        click(button(dialog, "Button7"));
        QCOMPARE(face->palette().color(QPalette::Window), QColor(128, 0, 0));
        QTRY_VERIFY(!f.parts.commands->settingsDialog());
        dialog = f.open();
        QCOMPARE(previewColour(dialog, QPalette::Window), QColor(128, 0, 0));

        // Picked, then Update: live, on the face and in the store (red in the low byte).
        pickColour(dialog, "Button6", QColor(1, 2, 3), true);
        click(button(dialog, "Button1"));
        QCOMPARE(f.state.settings.textColour, 0x030201);
        QCOMPARE(face->palette().color(QPalette::WindowText), QColor(1, 2, 3));
        QCOMPARE(f.storedSettings().textColour, 0x030201);
        QCOMPARE(f.storedSettings().backgroundColour, 0x000080);
    }
};

QTEST_MAIN(TestDisplayPage)
#include "tst_displaypage.moc"
