#include "settingmeanings.h"
#include "settingsfixture.h"

using namespace ravix;
using namespace ravix::test;

namespace {

// The page's boxes and the fields they tick, in the order of the page.
struct Box
{
    const char *name;
    qint32 ClockSettings::*field;
};
constexpr Box kBoxes[] = {
    {"ClearBackground", &ClockSettings::clearBackground},
    {"Outline", &ClockSettings::outline},
    {"FadeUnderPointer", &ClockSettings::fadeUnderPointer},
    {"ClickThrough", &ClockSettings::clickThrough},
    {"QuietHours", &ClockSettings::quietHours},
    {"QuietWhileFullScreen", &ClockSettings::quietWhileFullScreen},
};

constexpr char kOutlineColour[] = "OutlineColourButton";

QColor sampleColour(const DialogDriver &d)
{
    return d.find<QLabel>("OutlineColourSample")->palette().color(QPalette::Window);
}

int barValue(const DialogDriver &d)
{
    return d.find<QSlider>("OpacityBar")->value();
}

// The ends of the quiet hours as the four edits show them.
QStringList quietEnds(const DialogDriver &d)
{
    return {d.text("QuietFromHour"), d.text("QuietFromMinute"), d.text("QuietToHour"),
            d.text("QuietToMinute")};
}

// A store with every value of the page away from its default.
ClockSettings everythingOn()
{
    ClockSettings s;
    s.opacityPercent = 45;
    for (const Box &box : kBoxes)
        s.*box.field = 1;
    s.outlineColour = 0x0000ff; // red
    s.quietFromHour = 21;
    s.quietFromMinute = 5;
    s.quietToHour = 6;
    s.quietToMinute = 30;
    return s;
}

} // namespace

class TestDesktopPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The page shows the committed values: the boxes, the bar with its value, the outline's
    // colour and the quiet hours' ends. A stored value that no box stands for leaves it
    // unticked in a new dialog; an opacity beyond the bar's range shows at its end, while
    // the working copy keeps it.
    void load_data()
    {
        QTest::addColumn<ClockSettings>("stored");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QColor>("sample");
        QTest::addColumn<QStringList>("ends");
        QTest::newRow("defaults") << ClockSettings{} << 100 << u"100 %"_qs << QColor(Qt::black)
                                  << QStringList{u"23"_qs, u"00"_qs, u"7"_qs, u"00"_qs};
        QTest::newRow("everything on") << everythingOn() << 45 << u"45 %"_qs << QColor(Qt::red)
                                       << QStringList{u"21"_qs, u"05"_qs, u"6"_qs, u"30"_qs};
        ClockSettings odd;
        odd.opacityPercent = 150;
        for (const Box &box : kBoxes)
            odd.*box.field = 2;
        odd.quietToHour = 30;
        QTest::newRow("values the page does not offer")
            << odd << 100 << u"100 %"_qs << QColor(Qt::black)
            << QStringList{u"23"_qs, u"00"_qs, u"30"_qs, u"00"_qs};
        odd.opacityPercent = 5;
        QTest::newRow("opacity below the bar") << odd << 20 << u"20 %"_qs << QColor(Qt::black)
                                               << QStringList{u"23"_qs, u"00"_qs, u"30"_qs, u"00"_qs};
    }
    void load()
    {
        QFETCH(ClockSettings, stored);
        QFETCH(int, bar);
        QFETCH(QString, value);
        QFETCH(QColor, sample);
        QFETCH(QStringList, ends);
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        for (const Box &box : kBoxes)
            QVERIFY2(d.isChecked(box.name) == (stored.*box.field == 1), box.name);
        QCOMPARE(barValue(d), bar);
        QCOMPARE(d.text("OpacityValue"), value);
        QCOMPARE(sampleColour(d), sample);
        QCOMPARE(quietEnds(d), ends);
        // Nothing is told beside the bar until the window system says so.
        QCOMPARE(d.text("OpacityNote"), QString());
        QString differs;
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
        QCOMPARE(f.state.pending.opacityPercent, stored.opacityPercent);
    }

    // Every control edits its own field of the working copy; Update makes it live and
    // stores it in the desktop key, OK too, and Cancel drops it.
    void editAndCommit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("committed");
        QTest::newRow("Update") << QString::fromLatin1(kUpdateButton) << true;
        QTest::newRow("OK") << QString::fromLatin1(kOkButton) << true;
        QTest::newRow("Cancel") << QString::fromLatin1(kCancelButton) << false;
        QTest::newRow("close box") << QString() << false;
    }
    void editAndCommit()
    {
        QFETCH(QString, button);
        QFETCH(bool, committed);
        SettingsFixture f;
        const DialogDriver d(f.open());
        for (const Box &box : kBoxes)
            d.click(box.name);
        d.press("OpacityBar", Qt::Key_PageDown);
        d.press("OpacityBar", Qt::Key_PageDown);
        d.press("OpacityBar", Qt::Key_Left);
        QCOMPARE(d.text("OpacityValue"), u"79 %"_qs);
        pickColour(d, kOutlineColour, QColor(1, 2, 3), true);
        QCOMPARE(sampleColour(d), QColor(1, 2, 3));
        d.enter("QuietFromHour", u"22"_qs);
        d.enter("QuietFromMinute", u"5"_qs);
        d.enter("QuietToHour", u"06"_qs);
        d.enter("QuietToMinute", u"45"_qs);
        QCOMPARE(quietEnds(d), (QStringList{u"22"_qs, u"05"_qs, u"6"_qs, u"45"_qs}));
        // The working copy holds it all; nothing is live yet.
        QCOMPARE(f.state.pending.opacityPercent, 79);
        QCOMPARE(f.state.pending.outlineColour, 0x030201);
        QCOMPARE(f.state.pending.quietToHour.toWhole(), 6);
        QCOMPARE(f.state.settings, ClockSettings{});

        if (button.isEmpty())
            d.closeBox();
        else
            d.click(button);
        ClockSettings expected;
        if (committed) {
            for (const Box &box : kBoxes)
                expected.*box.field = 1;
            expected.opacityPercent = 79;
            expected.outlineColour = 0x030201;
            expected.quietFromHour = 22;
            expected.quietFromMinute = 5;
            expected.quietToHour = 6;
            expected.quietToMinute = 45;
        }
        QCOMPARE(f.state.settings, expected);
        if (committed) {
            QCOMPARE(f.storedSettings(), expected);
            QVERIFY(f.storedBytes().contains("[HKEY_CURRENT_USER\\Software\\morvane\\ravix\\Desktop]\n"
                                             "\"Opacity\"=dword:0000004f\n"));
        } else {
            QVERIFY(f.storedBytes().isEmpty());
        }
    }

    // An activation drops what was edited on the page: the working copy is the live
    // settings again, and the controls show them.
    void activationDropsTheEdits()
    {
        const ClockSettings stored = everythingOn();
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        for (const Box &box : kBoxes)
            d.click(box.name);
        d.press("OpacityBar", Qt::Key_End);
        pickColour(d, kOutlineColour, Qt::green, true);
        d.type("QuietFromHour", u"1"_qs);
        d.type("QuietToMinute", u"x"_qs);
        QString differs;
        QVERIFY(!workingCopyIsLive(f.state.pending, f.state.settings, &differs));

        f.clockAndBack(d);
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
        for (const Box &box : kBoxes)
            QVERIFY2(d.isChecked(box.name), box.name);
        QCOMPARE(barValue(d), 45);
        QCOMPARE(d.text("OpacityValue"), u"45 %"_qs);
        QCOMPARE(sampleColour(d), QColor(Qt::red));
        QCOMPARE(quietEnds(d), (QStringList{u"21"_qs, u"05"_qs, u"6"_qs, u"30"_qs}));
    }

    // Leaving an end of the quiet hours: hours of the day as plain numbers, minutes in two
    // digits, anything outside the day 0; text that is not a whole number is told and kept
    // as typed.
    void leavingTheQuietEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("told");
        const struct
        {
            const char *name;
            const char *edit;
            const char *typed;
            const char *shown;
            bool told;
        } rows[] = {
            {"hour with a zero", "QuietFromHour", "08", "8", false},
            {"hour past the day", "QuietToHour", "24", "0", false},
            {"hour emptied", "QuietFromHour", "", "0", false},
            {"minute in one digit", "QuietFromMinute", "7", "07", false},
            {"minute past the hour", "QuietToMinute", "60", "00", false},
            {"minute below zero", "QuietToMinute", "-1", "00", false},
            {"hour not whole", "QuietToHour", "7h", "7h", true},
            {"minute not whole", "QuietFromMinute", "1.5", "1.5", true},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.edit) << QString::fromUtf8(row.typed)
                                    << QString::fromUtf8(row.shown) << row.told;
    }
    void leavingTheQuietEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, told);
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.enter(edit, typed);
        expectNotWholeTold(d, typed, told);
        QCOMPARE(d.text(edit), shown);
        const SettingField *field = nullptr;
        for (const SettingField &row : desktopKeyFields())
            if (row.valueName() == edit)
                field = &row;
        QVERIFY(field);
        QCOMPARE((f.state.pending.*field->pendingNumber).toText(), shown);
    }

    // An end of the quiet hours that is not a whole number refuses the commit, which brings
    // the page to the front with the focus in its edit; nothing is stored.
    void refusedCommitPointsAtTheEdit()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.enter("QuietToMinute", u"3O"_qs);
        d.expectBox("NotWholeError", u"'3O' は整数ではありません"_qs);
        auto *tabs = d.find<QTabWidget>("TabSheet");
        tabs->setCurrentIndex(0);
        d.click(kOkButton);
        d.expectBox("NotWholeError", u"'3O' は整数ではありません"_qs);
        QCOMPARE(tabs->currentWidget(), d.control("TabSheet9"));
        QCOMPARE(d.window()->focusWidget(), d.control("QuietToMinute"));
        QVERIFY(d.window()->isVisible());
        QCOMPARE(f.state.settings, ClockSettings{});
        QVERIFY(f.storedBytes().isEmpty());
    }

    // The outline's colour and the display page's two colours share the one colour dialog:
    // each pick reaches only the colour whose button opened it, a cancelled pick reaches
    // none, and the dialog starts at the colour it is to change.
    void oneColourDialogForThreeColours()
    {
        ClockSettings stored;
        stored.outlineColour = 0x00ff00; // green
        stored.backgroundColour = 0x800000;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        QColor startedAt;
        pickColour(d, kOutlineColour, Qt::yellow, false, &startedAt);
        QCOMPARE(startedAt, QColor(Qt::green));
        QCOMPARE(f.state.pending.outlineColour, 0x00ff00);
        pickColour(d, "Button5", Qt::blue, true, &startedAt); // the display page's background
        QCOMPARE(startedAt, QColor(0, 0, 128));
        QCOMPARE(f.state.pending.backgroundColour, 0xff0000);
        QCOMPARE(f.state.pending.outlineColour, 0x00ff00);
        QCOMPARE(sampleColour(d), QColor(Qt::green));
        pickColour(d, kOutlineColour, Qt::white, true);
        QCOMPARE(f.state.pending.outlineColour, 0xffffff);
        QCOMPARE(f.state.pending.backgroundColour, 0xff0000);
        QCOMPARE(f.state.pending.textColour, stored.textColour);
        QCOMPARE(d.find<QLabel>("CLPanel")->palette().color(QPalette::Window), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestDesktopPage)
#include "tst_desktoppage.moc"
