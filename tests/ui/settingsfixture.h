// The settings dialog as a user meets it: a clock window with its parts on fake services,
// its store in a temporary folder written beforehand with the given settings, and the
// dialog opened from the clock's menu, to be driven by a DialogDriver. Checks of what the
// dialog shows are shared by the page tests.
#pragma once

#include "clockassembly.h"
#include "clockfixture.h"
#include "clockmenu.h"
#include "clockwindow.h"
#include "dialogdriver.h"
#include "fakes.h"
#include "files.h"
#include "menucommands.h"
#include "settingmeanings.h"
#include "settingsdialog.h"
#include "settingspage.h"
#include "settingsstore.h"
#include "storedcolour.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(ravix::ClockSettings)

namespace ravix::test {

struct SettingsFixture : ClockFixture
{
    ClockAssembly parts;

    // The store holds `stored` (nothing at all when null) with the position `pos`;
    // `beforeStart` may then change what is at the store's path. The clock is assembled
    // and shown.
    explicit SettingsFixture(const ClockSettings *stored = nullptr, QPoint pos = {360, 150},
                             const std::function<void(const QString &storePath)> &beforeStart = {})
        : ClockFixture(stored, pos, nullptr, beforeStart)
    {
        parts = assembleClock(*window, state, fakes.services());
        window->show();
    }

    // "ポラベルの設定" from the clock's menu; the dialog has become the active window.
    SettingsDialog *open()
    {
        item(QStringLiteral("SetIni"))->trigger();
        auto *dialog = qobject_cast<SettingsDialog *>(parts.commands->settingsDialog());
        if (dialog)
            DialogDriver::activate(dialog);
        return dialog;
    }

    // An empty sound file beside the store, for the open-file dialog to pick; its path.
    QString soundFile(const QString &name) const
    {
        const QString path = dir.filePath(name);
        writeFile(path, {});
        return path;
    }

    // The user clicks the clock window and then the dialog again: an activation.
    void clockAndBack(const DialogDriver &dialog)
    {
        DialogDriver::activate(window.get());
        dialog.activate();
    }

    // What the store holds once the clock's saves under way have ended.
    QByteArray storedBytes() const
    {
        window->storeSaver().finish();
        return readFile(store->filePath());
    }
    ClockSettings storedSettings() const
    {
        window->storeSaver().finish();
        return stored().settings;
    }
};

// The dialog's own buttons, by their captions.
inline constexpr char kOkButton[] = "Button2";        // "Ｏ   Ｋ"
inline constexpr char kUpdateButton[] = "Button1";    // "更　　新"
inline constexpr char kCancelButton[] = "Button7";    // "キャンセル"
inline constexpr char kEndClockButton[] = "Button17"; // "時計を終了"

// Picks `colour` in the colour dialog ("ColorDialog1") that `button` opens, or cancels it.
inline void pickColour(const DialogDriver &d, const char *button, const QColor &colour, bool confirm,
                       QColor *startedAt = nullptr)
{
    auto *colours = d.find<QColorDialog>("ColorDialog1");
    QVERIFY(colours);
    d.click(button);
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

// The working copy holds the live settings: every field equal, a number field perhaps as
// the text of the same number.
inline bool workingCopyIsLive(const PendingSettings &pending, const ClockSettings &live, QString *differs)
{
    for (const SettingField &f : settingFields()) {
        bool same = true;
        switch (f.kind) {
        case ValueKind::Int:
        case ValueKind::Colour:
            same = f.pendingInt.of(pending) == f.clockInt.of(live);
            break;
        case ValueKind::Number:
            same = (pending.*f.pendingNumber).toWhole() == f.clockInt.of(live);
            break;
        case ValueKind::Text:
            same = f.pendingText.of(pending) == f.clockText.of(live);
            break;
        case ValueKind::Pos:
            break;
        }
        if (!same) {
            *differs = f.valueName();
            return false;
        }
    }
    return true;
}

// The option button that stands for `value` among `names` (values 0, 1, 2 ... in order)
// is the one selected; a value that none stands for leaves the group as it was.
inline void expectSelected(const DialogDriver &dialog, const QStringList &names, qint32 value)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        QVERIFY(dialog.find<QRadioButton>(names[i]));
        if (value >= 0 && value < names.size())
            QVERIFY2(dialog.isChecked(names[i]) == (i == value), qPrintable(names[i]));
    }
}

inline void expectTicked(const DialogDriver &dialog, const QString &name, qint32 value)
{
    QVERIFY(dialog.find<QCheckBox>(name));
    if (value == 0 || value == 1)
        QVERIFY2(dialog.isChecked(name) == (value == 1), qPrintable(name));
}

// An edit left with `typed`: when `told`, the box that says it is no whole number shows
// (and the user closes it); else no such box shows.
inline void expectNotWholeTold(const DialogDriver &dialog, const QString &typed, bool told)
{
    if (told)
        dialog.expectBox("NotWholeError", QStringLiteral("'%1' は整数ではありません").arg(typed));
    else
        QVERIFY(!dialog.shownBox("NotWholeError"));
}

inline void expectOnBar(const DialogDriver &dialog, const QString &name, qint32 value)
{
    const auto *slider = dialog.find<QSlider>(name);
    QVERIFY(slider);
    QCOMPARE(slider->value(), qBound(slider->minimum(), value, slider->maximum()));
}

// Every control of the motion, display and other pages shows the live value, and the
// previews show the live colours and font size.
inline void expectShowsLive(const DialogDriver &dialog, const ClockSettings &live)
{
    expectSelected(dialog, {u"RL4"_qs, u"RL1"_qs, u"RL2"_qs, u"RL3"_qs}, live.horizontalMotion);
    expectSelected(dialog, {u"UD4"_qs, u"UD1"_qs, u"UD2"_qs, u"UD3"_qs}, live.verticalMotion);
    expectOnBar(dialog, u"SpeedBar"_qs, live.motionPeriodMs);
    expectOnBar(dialog, u"MWRL"_qs, live.horizontalStep);
    expectOnBar(dialog, u"MWUD"_qs, live.verticalStep);
    expectOnBar(dialog, u"FontBar"_qs, live.fontSize);
    expectSelected(dialog, {u"HyoujiType1"_qs, u"HyoujiType2"_qs, u"HyoujiType3"_qs}, live.faceShows);
    expectSelected(dialog, {u"PreTime12"_qs, u"PreTime24"_qs}, live.hourForm);
    if (const TimePrecision precision = timePrecision(live); precision != TimePrecision::Unknown) {
        expectTicked(dialog, u"PreTimeSec"_qs, precision != TimePrecision::Minutes ? 1 : 0);
        expectTicked(dialog, u"PreTimeMsec"_qs, precision == TimePrecision::Milliseconds ? 1 : 0);
    }
    expectSelected(dialog, {u"ShintRD1"_qs, u"ShintRD2"_qs, u"ShintRD3"_qs, u"ShintRD4"_qs},
                   live.dateHintPlace);
    expectTicked(dialog, u"YMDCheck1"_qs, live.hintShowsYear);
    expectTicked(dialog, u"YMDCheck2"_qs, live.hintShowsEraYear);
    expectTicked(dialog, u"YMDCheck3"_qs, live.hintShowsWeekday);
    expectTicked(dialog, u"FixView"_qs, live.pinnedToCorner);
    const qint32 corners[] = {live.pinTopRight, live.pinBottomRight, live.pinTopLeft, live.pinBottomLeft};
    for (int n = 1; n <= 4; ++n)
        if (corners[n - 1] == 0 || corners[n - 1] == 1)
            QCOMPARE(dialog.isChecked(QStringLiteral("fixv%1").arg(n)), corners[n - 1] == 1);
    expectTicked(dialog, u"AppTop"_qs, live.stayOnTop);
    expectTicked(dialog, u"IconBar"_qs, live.taskbarEntry);
    expectTicked(dialog, u"ExWin"_qs, live.exitCommandEnabled);
    for (int n = 1; n <= 6; ++n)
        expectTicked(dialog, QStringLiteral("GAP%1").arg(n), toolSwitch(live, n));

    const auto *preview = dialog.find<QLabel>("CLPanel");
    QCOMPARE(preview->palette().color(QPalette::Window), fromStoredColour(live.backgroundColour));
    QCOMPARE(preview->palette().color(QPalette::WindowText), fromStoredColour(live.textColour));
    QCOMPARE(preview->font().pointSize(), qBound(4, live.fontSize, 100));
    for (const char *name : {"RunTime", "RunTime2"}) {
        const auto *status = dialog.find<QLabel>(name);
        QCOMPARE(status->palette().color(QPalette::Window), fromStoredColour(live.backgroundColour));
        QCOMPARE(status->palette().color(QPalette::WindowText), fromStoredColour(live.textColour));
    }
}

} // namespace ravix::test
