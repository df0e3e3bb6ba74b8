// The settings dialog as a user meets it: a clock window with its parts on fake services,
// its store in a temporary folder written beforehand with the given settings, and the
// dialog opened from the clock's menu. Checks of what the dialog shows are shared by the
// page tests.
#pragma once

#include "clockassembly.h"
#include "clockmenu.h"
#include "clockwindow.h"
#include "fakes.h"
#include "files.h"
#include "menucommands.h"
#include "settingsdialog.h"
#include "settingspage.h"
#include "settingsstore.h"
#include "storedcolour.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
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

struct SettingsFixture
{
    QTemporaryDir dir;
    FakeServices fakes;
    SharedState state;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<ClockWindow> clock;
    ClockAssembly parts;

    // The store holds `stored` (nothing at all when null) with the position `pos`;
    // `beforeStart` may then change what is at the store's path.
    explicit SettingsFixture(const ClockSettings *stored = nullptr, QPoint pos = {360, 150},
                             const std::function<void(const QString &storePath)> &beforeStart = {})
    {
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("morvane/ravix.reg")));
        if (stored)
            (void)store->SaveSettings(*stored, pos.x(), pos.y());
        if (beforeStart)
            beforeStart(store->filePath());
        fakes.clock.set(QDateTime(QDate(1999, 5, 3), QTime(15, 4, 5, 7)), 3725000);
        clock = std::make_unique<ClockWindow>(state, *store, fakes.services());
        parts = assembleClock(*clock, state, fakes.services());
        clock->show();
    }
    ~SettingsFixture() { clock.reset(); } // the dialog goes with the clock window

    // "ポラベルの設定" from the clock's menu; the dialog has become the active window.
    SettingsDialog *open()
    {
        menuItem(QStringLiteral("SetIni"))->trigger();
        auto *dialog = qobject_cast<SettingsDialog *>(parts.commands->settingsDialog());
        if (dialog)
            activate(dialog);
        return dialog;
    }

    // An item of the clock's menu, by its name.
    QAction *menuItem(const QString &name) const { return clock->findChild<QAction *>(name); }

    // The window becomes the program's focus window, as a click on it makes it.
    static void activate(QWidget *window)
    {
        window->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
    }

    // The user clicks the clock window and then the dialog again: an activation.
    void clockAndBack(QWidget *dialog)
    {
        activate(clock.get());
        activate(dialog);
    }

    // What the store holds once the clock's saves under way have ended.
    QByteArray storedBytes() const
    {
        clock->storeSaver().finish();
        return readFile(store->filePath());
    }
    ClockSettings storedSettings() const
    {
        clock->storeSaver().finish();
        ClockSettings settings;
        WindowPos pos;
        AppList apps;
        SettingsStore(store->fileName()).LoadSettings(settings, pos, apps);
        return settings;
    }
};

template<typename T> T *part(const QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}
inline QPushButton *button(const QWidget *dialog, const char *name)
{
    return part<QPushButton>(dialog, QString::fromLatin1(name));
}
inline QCheckBox *checkBox(const QWidget *dialog, const char *name)
{
    return part<QCheckBox>(dialog, QString::fromLatin1(name));
}
inline QRadioButton *radio(const QWidget *dialog, const char *name)
{
    return part<QRadioButton>(dialog, QString::fromLatin1(name));
}
inline QSlider *bar(const QWidget *dialog, const char *name)
{
    return part<QSlider>(dialog, QString::fromLatin1(name));
}

// The page that holds the control is brought to the front, as the user would.
inline void showPageOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<SettingsPage *>(w)) {
            for (QWidget *up = page->parentWidget(); up; up = up->parentWidget())
                if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                    tabs->setCurrentWidget(page);
                    return;
                }
        }
    }
}

// A click as the user makes it, in the middle of the control.
inline void click(QWidget *control)
{
    QVERIFY(control);
    showPageOf(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// A key pressed on the control.
inline void key(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QVERIFY(control);
    showPageOf(control);
    control->setFocus();
    QTest::keyClick(control, key, modifiers);
}

// Text typed into an edit that has the focus, replacing what it held.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    showPageOf(edit);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The user leaves the edit with Tab.
inline void leave(QLineEdit *edit)
{
    QVERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
}

// The error box named `name` that the dialog shows now, or nullptr.
inline QMessageBox *shownBox(const QWidget *dialog, const QString &name)
{
    for (QMessageBox *box : dialog->findChildren<QMessageBox *>(name))
        if (box->isVisible())
            return box;
    return nullptr;
}
// The box is shown with `text`; the user closes it.
inline void expectBox(const QWidget *dialog, const QString &name, const QString &text)
{
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = shownBox(dialog, name)));
    QCOMPARE(box->text(), text);
    box->close();
    QTRY_VERIFY(!shownBox(dialog, name));
}

// The open-file dialog that a "load" action opened: the user picks `path`, or cancels
// when it is empty.
inline void answerOpenDialog(const QWidget *dialog, const QString &path)
{
    auto *files = dialog->findChild<QFileDialog *>(QStringLiteral("OpenDialog1"));
    QVERIFY(files);
    QTRY_VERIFY(files->isVisible());
    if (path.isEmpty()) {
        files->reject();
    } else {
        files->selectFile(path);
        static_cast<QDialog *>(files)->accept(); // what its Open button does
    }
    QTRY_VERIFY(!files->isVisible());
}

// The open-file dialog that a "load" action opened: the user types `path` into the file
// name box and presses Return while the completion list shows the file. The window
// manager then gives the focus back to `dialog`.
inline void completeInOpenDialog(QWidget *dialog, const QString &path)
{
    auto *files = dialog->findChild<QFileDialog *>(QStringLiteral("OpenDialog1"));
    QVERIFY(files);
    QTRY_VERIFY(files->isVisible());
    auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    QVERIFY(name->completer());
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClicks(name, path);
    QWidget *list = name->completer()->popup();
    QTRY_VERIFY(list->isVisible());
    // The list holds the keyboard while it shows.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!files->isVisible());
    QCOMPARE(files->selectedFiles(), QStringList{path});
    QVERIFY(!list->isVisible());
    SettingsFixture::activate(dialog);
}

// The working copy holds the live settings: every field equal, a number field perhaps as
// the text of the same number.
inline bool workingCopyIsLive(const PendingSettings &pending, const ClockSettings &live, QString *differs)
{
    for (const SettingField &f : mainKeyFields()) {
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
// is the one selected; a value that none stands for leaves the group as `before` shows.
inline void expectSelected(const QWidget *dialog, const QStringList &names, qint32 value)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QRadioButton *option = part<QRadioButton>(dialog, names[i]);
        QVERIFY(option);
        if (value >= 0 && value < names.size())
            QVERIFY2(option->isChecked() == (i == value), qPrintable(names[i]));
    }
}

inline void expectTicked(const QWidget *dialog, const char *name, qint32 value)
{
    const QCheckBox *box = checkBox(dialog, name);
    QVERIFY(box);
    if (value == 0 || value == 1)
        QVERIFY2(box->isChecked() == (value == 1), name);
}

inline void expectOnBar(const QWidget *dialog, const char *name, qint32 value)
{
    const QSlider *slider = bar(dialog, name);
    QVERIFY(slider);
    QCOMPARE(slider->value(), qBound(slider->minimum(), value, slider->maximum()));
}

// Every control of the motion, display and other pages shows the live value, and the
// previews show the live colours and font size.
inline void expectShowsLive(const QWidget *dialog, const ClockSettings &live)
{
    expectSelected(dialog, {u"RL4"_qs, u"RL1"_qs, u"RL2"_qs, u"RL3"_qs}, live.horizontalMotion);
    expectSelected(dialog, {u"UD4"_qs, u"UD1"_qs, u"UD2"_qs, u"UD3"_qs}, live.verticalMotion);
    expectOnBar(dialog, "SpeedBar", live.motionPeriodMs);
    expectOnBar(dialog, "MWRL", live.horizontalStep);
    expectOnBar(dialog, "MWUD", live.verticalStep);
    expectOnBar(dialog, "FontBar", live.fontSize);
    expectSelected(dialog, {u"HyoujiType1"_qs, u"HyoujiType2"_qs, u"HyoujiType3"_qs}, live.faceShows);
    expectSelected(dialog, {u"PreTime12"_qs, u"PreTime24"_qs}, live.hourForm);
    if (live.timePrecision >= 0 && live.timePrecision <= 2) {
        expectTicked(dialog, "PreTimeSec", live.timePrecision >= 1 ? 1 : 0);
        expectTicked(dialog, "PreTimeMsec", live.timePrecision == 2 ? 1 : 0);
    }
    expectSelected(dialog, {u"ShintRD1"_qs, u"ShintRD2"_qs, u"ShintRD3"_qs, u"ShintRD4"_qs},
                   live.dateHintPlace);
    expectTicked(dialog, "YMDCheck1", live.hintShowsYear);
    expectTicked(dialog, "YMDCheck2", live.hintShowsEraYear);
    expectTicked(dialog, "YMDCheck3", live.hintShowsWeekday);
    expectTicked(dialog, "FixView", live.pinnedToCorner);
    const qint32 corners[] = {live.pinTopRight, live.pinBottomRight, live.pinTopLeft, live.pinBottomLeft};
    for (int n = 1; n <= 4; ++n)
        if (corners[n - 1] == 0 || corners[n - 1] == 1)
            QCOMPARE(part<QRadioButton>(dialog, QStringLiteral("fixv%1").arg(n))->isChecked(),
                     corners[n - 1] == 1);
    expectTicked(dialog, "AppTop", live.stayOnTop);
    expectTicked(dialog, "IconBar", live.taskbarEntry);
    expectTicked(dialog, "ExWin", live.exitCommandEnabled);
    for (int n = 1; n <= 6; ++n)
        expectTicked(dialog, QStringLiteral("GAP%1").arg(n).toLatin1().constData(), toolSwitch(live, n));

    const QLabel *preview = part<QLabel>(dialog, u"CLPanel"_qs);
    QCOMPARE(preview->palette().color(QPalette::Window), fromStoredColour(live.backgroundColour));
    QCOMPARE(preview->palette().color(QPalette::WindowText), fromStoredColour(live.textColour));
    QCOMPARE(preview->font().pointSize(), qBound(4, live.fontSize, 100));
    for (const QString &name : {u"RunTime"_qs, u"RunTime2"_qs}) {
        const QLabel *status = part<QLabel>(dialog, name);
        QCOMPARE(status->palette().color(QPalette::Window), fromStoredColour(live.backgroundColour));
        QCOMPARE(status->palette().color(QPalette::WindowText), fromStoredColour(live.textColour));
    }
}

} // namespace ravix::test
