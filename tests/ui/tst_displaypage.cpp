#include "facelabel.h"
#include "settingmeanings.h"
#include "settingsfixture.h"

using namespace ravix;
using namespace ravix::test;

Q_DECLARE_METATYPE(ravix::TimePrecision)

namespace {

QLabel *preview(const DialogDriver &d)
{
    return d.find<QLabel>("CLPanel");
}

QColor previewColour(const DialogDriver &d, QPalette::ColorRole role)
{
    return preview(d)->palette().color(role);
}

// The corners' switches pinTopRight, pinBottomRight, pinTopLeft, pinBottomLeft.
QList<int> cornersOf(const PendingSettings &p)
{
    return {p.pinTopRight, p.pinBottomRight, p.pinTopLeft, p.pinBottomLeft};
}

constexpr char kBackgroundColour[] = "Button5";
constexpr char kTextColour[] = "Button6";

} // namespace

class TestDisplayPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preview, as the user first sees it.
    void previewAtFirst()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        QCOMPARE(preview(d)->size(), QSize(371, 78));
        QCOMPARE(preview(d)->text(), u"12:34:56"_qs);
        QVERIFY(preview(d)->font().bold());
    }

    // Milliseconds only with seconds: what each click leaves in both boxes and in the precision.
    void precisionBoxes_data()
    {
        QTest::addColumn<TimePrecision>("stored");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("milliseconds");
        QTest::addColumn<TimePrecision>("timePrecision");
        using P = TimePrecision;
        QTest::newRow("ms ticked while seconds are not")
            << P::Minutes << u"PreTimeMsec"_qs << true << true << P::Milliseconds;
        QTest::newRow("seconds unticked while both are")
            << P::Milliseconds << u"PreTimeSec"_qs << false << false << P::Minutes;
        QTest::newRow("ms unticked alone")
            << P::Milliseconds << u"PreTimeMsec"_qs << true << false << P::Seconds;
        QTest::newRow("seconds ticked") << P::Minutes << u"PreTimeSec"_qs << true << false << P::Seconds;
        QTest::newRow("ms ticked while seconds are")
            << P::Seconds << u"PreTimeMsec"_qs << true << true << P::Milliseconds;
    }
    void precisionBoxes()
    {
        QFETCH(TimePrecision, stored);
        QFETCH(QString, clicked);
        QFETCH(bool, seconds);
        QFETCH(bool, milliseconds);
        QFETCH(TimePrecision, timePrecision);
        ClockSettings settings;
        settings.timePrecision = storedValue(stored);
        SettingsFixture f(&settings);
        const DialogDriver d(f.open());
        d.click(clicked);
        QCOMPARE(d.isChecked("PreTimeSec"), seconds);
        QCOMPARE(d.isChecked("PreTimeMsec"), milliseconds);
        QCOMPARE(f.state.pending.timePrecision, storedValue(timePrecision));
    }

    // The four option groups are independent of each other.
    void optionGroups()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.click("HyoujiType3");
        d.click("PreTime12");
        d.click("ShintRD4");
        d.click("fixv3");
        d.click("YMDCheck2");
        const PendingSettings &p = f.state.pending;
        QCOMPARE(p.faceShows, storedValue(FaceShows::Hidden));
        QCOMPARE(p.hourForm, storedValue(HourForm::TwelveHour));
        QCOMPARE(p.dateHintPlace, storedValue(DateHintPlace::Both));
        QCOMPARE(p.hintShowsEraYear, 1);
        QCOMPARE(cornersOf(p), (QList<int>{0, 0, 1, 0}));
        for (const char *name : {"HyoujiType3", "PreTime12", "ShintRD4", "fixv3"})
            QVERIFY2(d.isChecked(name), name);
    }

    // "右下" gives 0, 1, 0, 0 whatever FixView shows; stored corners load with the last
    // corner that is on winning.
    void corners_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("pinnedToCorner");
        QTest::addColumn<int>("selected"); // 0: none
        QTest::addColumn<QList<int>>("loaded");
        const int drift = storedValue(WindowMotion::Drift);
        const int pinned = storedValue(WindowMotion::Pinned);
        QTest::newRow("one corner") << QList<int>{0, 0, 1, 0} << drift << 3 << QList<int>{0, 0, 1, 0};
        QTest::newRow("several corners: the last")
            << QList<int>{1, 0, 0, 1} << pinned << 4 << QList<int>{0, 0, 0, 1};
        QTest::newRow("no corner") << QList<int>{0, 0, 0, 0} << pinned << 0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("unknown value") << QList<int>{0, 2, 0, 0} << drift << 0 << QList<int>{0, 2, 0, 0};
    }
    void corners()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, pinnedToCorner);
        QFETCH(int, selected);
        QFETCH(QList<int>, loaded);
        ClockSettings settings;
        settings.pinnedToCorner = pinnedToCorner;
        settings.pinTopRight = stored[0];
        settings.pinBottomRight = stored[1];
        settings.pinTopLeft = stored[2];
        settings.pinBottomLeft = stored[3];
        SettingsFixture f(&settings);
        const DialogDriver d(f.open());
        const PendingSettings &p = f.state.pending;
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(d.isChecked(QStringLiteral("fixv%1").arg(n)), n == selected);
        QCOMPARE(cornersOf(p), loaded);
        const bool pinned = windowMotion(settings) == WindowMotion::Pinned;
        QCOMPARE(d.isChecked("FixView"), pinned);

        d.click("fixv2");
        QCOMPARE(cornersOf(p), (QList<int>{0, 1, 0, 0}));
        QCOMPARE(p.pinnedToCorner, pinnedToCorner);
        d.click("FixView");
        QCOMPARE(p.pinnedToCorner, storedValue(pinned ? WindowMotion::Drift : WindowMotion::Pinned));
    }

    // The font bar sets the working size and the preview's at once; the clock's face
    // changes only with the commit.
    void fontSize()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        auto *face = f.window->findChild<FaceLabel *>(u"Label1"_qs);
        QCOMPARE(d.find<QSlider>("FontBar")->value(), 15);
        d.press("FontBar", Qt::Key_Right);
        QCOMPARE(f.state.pending.fontSize, 16);
        QCOMPARE(preview(d)->font().pointSize(), 16);
        QCOMPARE(face->font().pointSize(), 15);
        d.click(kUpdateButton);
        QCOMPARE(face->font().pointSize(), 16);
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
        FaceLabel *face = f.window->findChild<FaceLabel *>(u"Label1"_qs);
        DialogDriver d(f.open());
        QColor startedAt;
        pickColour(d, kBackgroundColour, Qt::blue, true, &startedAt);
        QCOMPARE(startedAt, QColor(128, 0, 0));
        QCOMPARE(previewColour(d, QPalette::Window), QColor(Qt::blue));
        pickColour(d, kTextColour, Qt::yellow, false, &startedAt);
        QCOMPARE(startedAt, QColor(0, 255, 0));
        QCOMPARE(previewColour(d, QPalette::WindowText), QColor(0, 255, 0));
        QCOMPARE(face->palette().color(QPalette::Window), QColor(128, 0, 0));

        // Returning from the colour dialog was no activation; the clock and back is.
        f.clockAndBack(d);
        QCOMPARE(previewColour(d, QPalette::Window), QColor(128, 0, 0));

        // Picked, then Cancel: the clock keeps its colour and a new dialog shows it.
        pickColour(d, kBackgroundColour, Qt::blue, true);
        d.click(kCancelButton);
        QCOMPARE(face->palette().color(QPalette::Window), QColor(128, 0, 0));
        QTRY_VERIFY(!f.parts.commands->settingsDialog());
        d = DialogDriver(f.open());
        QCOMPARE(previewColour(d, QPalette::Window), QColor(128, 0, 0));

        // Picked, then Update: live, on the face and in the store (red in the low byte).
        pickColour(d, kTextColour, QColor(1, 2, 3), true);
        d.click(kUpdateButton);
        QCOMPARE(f.state.settings.textColour, 0x030201);
        QCOMPARE(face->palette().color(QPalette::WindowText), QColor(1, 2, 3));
        QCOMPARE(f.storedSettings().textColour, 0x030201);
        QCOMPARE(f.storedSettings().backgroundColour, 0x000080);
    }
};

QTEST_MAIN(TestDisplayPage)
#include "tst_displaypage.moc"
