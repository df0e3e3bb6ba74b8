#include "clockassembly.h"
#include "clockfixture.h"
#include "clockmenu.h"
#include "clockwindow.h"
#include "closingsave.h"
#include "countdown.h"
#include "facelabel.h"
#include "facetext.h"
#include "fakes.h"
#include "files.h"
#include "icontray.h"
#include "launcher.h"
#include "menucommands.h"
#include "settingmeanings.h"
#include "settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace ravix;
using ravix::test::ClockFixture;
using ravix::test::FakeServices;
using ravix::test::readFile;
using ravix::test::runTimer;
using ravix::test::sendMouse;

namespace {

const QStringList kToolItems = {QStringLiteral("N4"),  QStringLiteral("N5"),  QStringLiteral("N7"),
                                QStringLiteral("N11"), QStringLiteral("N10"), QStringLiteral("N6"),
                                QStringLiteral("N8"),  QStringLiteral("N9"),  QStringLiteral("N13")};

// Two monitors of 800 x 600 side by side, "LEFT" the primary one, each with a panel along
// its bottom that keeps 24 pixels; and the right one back at 400 x 600.
const Monitor kLeftMonitor{QStringLiteral("LEFT"), QRect(0, 0, 800, 600), QRect(0, 0, 800, 576)};
const Monitor kRightMonitor{QStringLiteral("RIGHT"), QRect(800, 0, 800, 600), QRect(800, 0, 800, 576)};
const Monitor kNarrowRightMonitor{QStringLiteral("RIGHT"), QRect(800, 0, 400, 600), QRect(800, 0, 400, 576)};
const QList<Monitor> kBothMonitors{kLeftMonitor, kRightMonitor};

// One thing that happens to the clock on those monitors, for tables of cases: its timers
// fire, the user drags it, the window manager moves it, a monitor goes or comes.
using DeskStep = std::function<void(ClockFixture &)>;
using DeskSteps = QList<DeskStep>;

namespace desk {
// The tick (Timer1), and the drift or pin step (Timer3).
DeskStep tick()
{
    return [](ClockFixture &c) { QVERIFY(c.tick()); };
}
DeskStep driftStep()
{
    return [](ClockFixture &c) { QVERIFY(c.driftStep()); };
}
// The user drags the clock `by` with its face.
DeskStep drag(QPoint by)
{
    return [by](ClockFixture &c) { c.dragFace({10, 10}, by); };
}
// The window manager moves the window to `to`.
DeskStep placedAt(QPoint to)
{
    return [to](ClockFixture &c) {
        c.fakes.windowSystem.answer(c.window.get(), to);
        c.window->move(to);
    };
}
// The right monitor is unplugged, comes back, comes back narrower.
DeskStep unplug()
{
    return [](ClockFixture &c) { c.fakes.screen.setMonitors(QList<Monitor>{kLeftMonitor}); };
}
DeskStep replug()
{
    return [](ClockFixture &c) { c.fakes.screen.setMonitors(kBothMonitors); };
}
DeskStep narrow()
{
    return [](ClockFixture &c) {
        c.fakes.screen.setMonitors(QList<Monitor>{kLeftMonitor, kNarrowRightMonitor});
    };
}
} // namespace desk

// Settings that drift the clock sideways by `horizontalStep` a step.
ClockSettings driftingSideways(HorizontalMotion motion, qint32 horizontalStep)
{
    ClockSettings s;
    s.horizontalMotion = storedValue(motion);
    s.horizontalStep = horizontalStep;
    return s;
}

// What `run` writes on standard error.
template<typename Run> QByteArray standardErrorOf(Run run)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "no capture";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

Q_DECLARE_METATYPE(DeskSteps)

class TestClockWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRun()
    {
        ClockFixture c;
        QCOMPARE(c.window->pos(), QPoint(360, 150));
        for (const QString &name : kToolItems)
            QVERIFY2(c.item(name)->isVisible(), qPrintable(name));
        for (int slot = 1; slot <= kAppSlotCount; ++slot)
            QVERIFY(!c.item(QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0')))->isVisible());
        QVERIFY(c.item(QStringLiteral("QuitWindows"))->isEnabled());
        QVERIFY(c.window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(c.label()->pos(), QPoint(2, 2));
        QVERIFY(c.label()->font().bold());
        QCOMPARE(c.label()->font().pointSize(), 15);
        // Cyan figures on black: the stored colours hold red in the low byte.
        QCOMPARE(c.label()->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        QCOMPARE(c.label()->palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(c.timer("Timer3")->interval(), 500);
        QCOMPARE(c.tray()->Hint(), QStringLiteral("ポラベル"));
        // The installed icon's pictures, at the sizes title bars, taskbars and trays ask for.
        QCOMPARE(c.window->windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    }

    void toolMenuRule_data()
    {
        QTest::addColumn<QList<int>>("toolSwitches");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("notepad and explorer off")
            << QList<int>{0, 0, 1, 1, 1, 1}
            << QStringList{QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("N7")};
        QTest::newRow("one of the pair keeps the separator")
            << QList<int>{1, 0, 1, 1, 1, 1} << QStringList{QStringLiteral("N5")};
        QTest::newRow("disk tools off") << QList<int>{1, 1, 1, 0, 0, 0}
                                        << QStringList{QStringLiteral("N6"), QStringLiteral("N8"),
                                                       QStringLiteral("N9"), QStringLiteral("N13")};
        QTest::newRow("only the control panel")
            << QList<int>{0, 0, 1, 0, 0, 0}
            << QStringList{QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("N7"),
                           QStringLiteral("N6"), QStringLiteral("N8"), QStringLiteral("N9"),
                           QStringLiteral("N13")};
        QTest::newRow("any non-zero value counts")
            << QList<int>{-1, 7, 2, 1, 1, 0} << QStringList{QStringLiteral("N9")};
        QTest::newRow("all on: a separator ends the submenu")
            << QList<int>{1, 1, 1, 1, 1, 1} << QStringList{};
    }
    void toolMenuRule()
    {
        QFETCH(QList<int>, toolSwitches);
        QFETCH(QStringList, hidden);
        ClockSettings s;
        s.showNotepad = toolSwitches[0];
        s.showExplorer = toolSwitches[1];
        s.showControlPanel = toolSwitches[2];
        s.showDriveSpace = toolSwitches[3];
        s.showScanDisk = toolSwitches[4];
        s.showDefrag = toolSwitches[5];
        ClockFixture c(&s);
        // What the rules show is drawn too: Qt would otherwise drop a separator that ends
        // the submenu (no program is registered here) from its layout.
        const QMenu *programs = c.part<QMenu>(QStringLiteral("N3Menu"));
        for (const QString &name : kToolItems) {
            QAction *item = c.item(name);
            QVERIFY2(item->isVisible() != hidden.contains(name), qPrintable(name));
            QVERIFY2(programs->actionGeometry(item).isEmpty() == hidden.contains(name), qPrintable(name));
        }
    }

    void registeredPrograms_data()
    {
        QTest::addColumn<QStringList>("paths"); // slots 1.. in order; the rest stay "NONE"
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("shown"); // the items shown, with their captions
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("only the third")
            << QStringList{QStringLiteral("NONE"), QStringLiteral("NONE"),
                           QStringLiteral("/usr/bin/xterm -e top")}
            << QStringList{QStringLiteral("NONE"), QStringLiteral("二番"), QStringLiteral("端末")}
            << QStringList{QStringLiteral("AP03")} << QStringList{QStringLiteral("端末")};
        QTest::newRow("letter case and empty paths count as programs")
            << QStringList{QStringLiteral("none"), QString()}
            << QStringList{QStringLiteral("小文字"), QStringLiteral("NONE")}
            << QStringList{QStringLiteral("AP01"), QStringLiteral("AP02")}
            << QStringList{QStringLiteral("小文字"), QStringLiteral("NONE")};
        QTest::newRow("an ampersand is shown as it stands")
            << QStringList{QStringLiteral("a")} << QStringList{QStringLiteral("Tom & Jerry")}
            << QStringList{QStringLiteral("AP01")} << QStringList{QStringLiteral("Tom & Jerry")};
    }
    void registeredPrograms()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, captions);
        AppList apps;
        for (qsizetype i = 0; i < paths.size(); ++i)
            apps[size_t(i)] = AppEntry{paths[i], titles[i]};
        ClockFixture c(nullptr, {360, 150}, &apps);
        for (int slot = 1; slot <= kAppSlotCount; ++slot) {
            const QString name = QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0'));
            QAction *item = c.item(name);
            QCOMPARE(item->data().toInt(), slot);
            const qsizetype at = shown.indexOf(name);
            QCOMPARE(item->isVisible(), at >= 0);
            if (at >= 0)
                QCOMPARE(item->iconText(), captions[at]);
        }
    }

    void quitWindowsFollowsEW1()
    {
        ClockSettings s;
        s.exitCommandEnabled = 0;
        ClockFixture c(&s);
        QVERIFY(!c.item(QStringLiteral("QuitWindows"))->isEnabled());
        c.state.settings.exitCommandEnabled = 1;
        c.window->clockMenu().applyExitItem(c.state.settings);
        QVERIFY(c.item(QStringLiteral("QuitWindows"))->isEnabled());
    }

    // The place stored is the user's: where the clock's drift went once the window system
    // has confirmed it, asked at the close if its answer is still on the way. A drift it
    // never carried out (a compositor that does not let windows place themselves) leaves
    // the place the clock started from, and a place the window manager forced on the clock
    // is never stored.
    void storesTheUsersPlace_data()
    {
        QTest::addColumn<bool>("carriesOut");
        QTest::addColumn<std::optional<QPoint>>("windowSystem");
        QTest::addColumn<std::optional<QPoint>>("forced");
        QTest::addColumn<QPoint>("stored");
        const std::optional<QPoint> none;
        QTest::newRow("carried out") << true << std::optional<QPoint>(QPoint(290, 200)) << none
                                     << QPoint(290, 200);
        QTest::newRow("carried out, the window system cannot tell")
            << true << none << none << QPoint(290, 200);
        QTest::newRow("never carried out")
            << false << std::optional<QPoint>(QPoint(300, 200)) << none << QPoint(300, 200);
        QTest::newRow("never carried out, the window system cannot tell")
            << false << none << none << QPoint(300, 200);
        QTest::newRow("forced elsewhere by the window manager")
            << true << std::optional<QPoint>(QPoint(0, 24)) << std::optional<QPoint>(QPoint(0, 24))
            << QPoint(290, 200);
    }
    void storesTheUsersPlace()
    {
        QFETCH(bool, carriesOut);
        QFETCH(std::optional<QPoint>, windowSystem);
        QFETCH(std::optional<QPoint>, forced);
        QFETCH(QPoint, stored);
        ClockSettings s = driftingSideways(HorizontalMotion::Leftward, 10);
        ClockFixture c(&s, {300, 200});
        c.fakes.windowSystem.carriesOutMoves = carriesOut;
        c.fakes.windowSystem.place = windowSystem;
        QVERIFY(c.tick());
        QVERIFY(c.driftStep());
        if (forced)
            c.fakes.windowSystem.answer(c.window.get(), *forced);
        c.item(QStringLiteral("Exit1"))->trigger();
        QCOMPARE(c.stored().place(), stored);
    }

    void closeSaves_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<bool>("saves");
        QTest::newRow("shown clock saves") << 0 << true;
        QTest::newRow("uptime clock saves") << 1 << true;
        QTest::newRow("hidden clock leaves the store") << 2 << false;
    }
    void closeSaves()
    {
        QFETCH(int, faceShows);
        QFETCH(bool, saves);
        ClockSettings s;
        s.faceShows = faceShows;
        ClockFixture c(&s, {50, 60});
        const QByteArray before = readFile(c.store->filePath());
        QVERIFY(!before.isEmpty());
        QSignalSpy closed(c.window.get(), &ClockWindow::closed);
        QVERIFY(c.tick());
        // Dragged by the face from (50, 60) to (123, 45).
        c.dragFace({10, 10}, {73, -15});
        c.item(QStringLiteral("Exit1"))->trigger();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!c.tray());
        QVERIFY(!c.timer("Timer1")->isActive());
        QVERIFY(!c.timer("Timer3")->isActive());
        if (!saves) {
            QCOMPARE(readFile(c.store->filePath()), before);
            return;
        }
        QCOMPARE(c.stored().place(), QPoint(123, 45));
        // A second close (the session ending afterwards) runs nothing again.
        c.window->move(1, 1);
        c.window->close();
        QCOMPARE(c.stored().place(), QPoint(123, 45));
        QCOMPARE(closed.size(), 1);
    }

    // The end's save follows the window: the place of every move (a drag here, a drift
    // step) and the live settings as the tick goes by them. Made without the window, it is
    // the one save of the end: the close that comes after saves nothing more.
    void endSaveFollowsTheWindow()
    {
        ClockSettings s = driftingSideways(HorizontalMotion::Leftward, 7); // right to left
        ClockFixture c(&s, {300, 200});
        QVERIFY(c.tick());
        const std::shared_ptr<ClosingSave> closing = c.window->closingSave();
        c.dragFace({10, 10}, {30, 20});
        QCOMPARE(c.window->pos(), QPoint(330, 220));
        c.fakes.clock.advanceMs(1000);
        QVERIFY(c.driftStep());
        const QPoint drifted = c.window->pos();
        QVERIFY(drifted.x() < 330);
        c.state.settings.fontSize = 22; // as a commit or the countdown's start would, then the tick
        QVERIFY(c.tick());

        const std::optional<ClosingSave::Kept> kept = closing->saveKept();
        QVERIFY(kept);
        QCOMPARE(kept->outcome, ClosingSave::Outcome::Saved);
        const QByteArray savedWithoutWindow = readFile(c.store->filePath());
        ClockSettings loaded;
        WindowPos pos;
        AppList apps;
        c.store->LoadSettings(loaded, pos, apps);
        QCOMPARE(QPoint(pos.left, pos.top), drifted);
        QCOMPARE(loaded.fontSize, 22);

        c.window->move(1, 1);
        c.window->closeUnwatched();
        QCOMPARE(readFile(c.store->filePath()), savedWithoutWindow);
        QCOMPARE(c.window->exitStatus(), 0);
    }

    void faceFollowsTheClock()
    {
        ClockFixture c;
        QVERIFY(c.tick());
        QCOMPARE(c.label()->text(), QStringLiteral("15:04:05"));
        QCOMPARE(c.window->size(), c.labelSize() + QSize(4, 4));
        const int narrow = c.labelSize().width();

        c.state.settings.faceShows = storedValue(FaceShows::Uptime);
        QVERIFY(c.tick());
        QCOMPARE(c.label()->text(), QStringLiteral("1時間 2分 5秒 経過"));
        QVERIFY(c.labelSize().width() > narrow);
        QCOMPARE(c.window->size(), c.labelSize() + QSize(4, 4));

        // The tick tells its readings.
        QSignalSpy ticked(c.window.get(), &ClockWindow::ticked);
        c.fakes.clock.advanceMs(1000);
        QVERIFY(c.tick());
        QCOMPARE(ticked.size(), 1);
        QCOMPARE(ticked.first().at(1).toLongLong(), 3726000);
        QCOMPARE(c.label()->text(), QStringLiteral("1時間 2分 6秒 経過"));
        QVERIFY(c.timer("Timer1")->isActive());
    }

    // The tick sleeps until the face's next change. A clock that jumps (set by hand or by
    // a time service, or back from sleep) makes it tick at once and plan anew.
    void tickSleepsUntilTheNextChange_data()
    {
        QTest::addColumn<QTime>("jumpTo");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("nextMs");
        QTest::newRow("set forward") << QTime(15, 9, 59, 900) << QStringLiteral("15:09") << 101;
        QTest::newRow("set back") << QTime(14, 0, 30) << QStringLiteral("14:00") << 30001;
        QTest::newRow("back from sleep in the same minute")
            << QTime(15, 4, 50) << QStringLiteral("15:04") << 10001;
    }
    void tickSleepsUntilTheNextChange()
    {
        QFETCH(QTime, jumpTo);
        QFETCH(QString, face);
        QFETCH(int, nextMs);
        ClockSettings s;
        s.timePrecision = storedValue(TimePrecision::Minutes);
        ClockFixture c(&s);
        QTimer *timer1 = c.timer("Timer1");
        QVERIFY(c.tick());
        QCOMPARE(c.label()->text(), QStringLiteral("15:04"));
        QCOMPARE(timer1->interval(), 54994); // just past 15:05:00.000 from 15:04:05.007

        QSignalSpy ticked(c.window.get(), &ClockWindow::ticked);
        c.fakes.clock.jump(QDateTime(QDate(1999, 5, 3), jumpTo), 9000000);
        QCOMPARE(ticked.size(), 1);
        QCOMPARE(c.label()->text(), face);
        QVERIFY(timer1->isActive());
        QCOMPARE(timer1->interval(), nextMs);
    }

    // A face with milliseconds changes at every frame; the title takes the face once a
    // second, at the first frame of the second.
    void titleFollowsAMillisecondFaceOnceASecond()
    {
        ClockSettings s;
        s.timePrecision = storedValue(TimePrecision::Milliseconds);
        s.taskbarEntry = storedValue(TaskbarEntry::Face);
        ClockFixture c(&s);
        QVERIFY(c.tick());
        QCOMPARE(c.window->windowTitle(), QStringLiteral("ポラベル 15:04:05:007"));
        QCOMPARE(c.timer("Timer1")->interval(), 11); // the next sixtieth of a second, at .017
        c.fakes.clock.advanceMs(11);
        QVERIFY(c.tick());
        QCOMPARE(c.label()->text(), QStringLiteral("15:04:05:018"));
        QCOMPARE(c.window->windowTitle(), QStringLiteral("ポラベル 15:04:05:007"));
        c.fakes.clock.set(QDateTime(QDate(1999, 5, 3), QTime(15, 4, 6, 1)), 3726000);
        QVERIFY(c.tick());
        QCOMPARE(c.window->windowTitle(), QStringLiteral("ポラベル 15:04:06:001"));
    }

    // A hidden clock that keeps its taskbar entry is iconified, not withdrawn: the window
    // manager lists only the windows it manages. The window system hears of the entry
    // before the window is first shown (what kind of window the clock is depends on it),
    // and again once the tick has shown or iconified it.
    void visibilityAndTaskbar_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<int>("taskbarEntry");
        QTest::addColumn<QString>("shown"); // normal, iconified or withdrawn
        QTest::addColumn<QList<bool>>("taskbarCalls");
        QTest::addColumn<QString>("title");
        const QString programTitle = QStringLiteral("ポラベル Ver 1.98");
        QTest::newRow("in the taskbar with the face")
            << 0 << 1 << u"normal"_qs << QList<bool>{true, true} << QStringLiteral("ポラベル 15:04:05");
        QTest::newRow("hidden, taskbar title without a face")
            << 2 << 1 << u"iconified"_qs << QList<bool>{true, true} << QStringLiteral("ポラベル ");
        QTest::newRow("out of the taskbar")
            << 0 << 0 << u"normal"_qs << QList<bool>{false, false} << programTitle;
        QTest::newRow("hidden, out of the taskbar")
            << 2 << 0 << u"withdrawn"_qs << QList<bool>{false} << programTitle;
        QTest::newRow("other Ibar values leave it")
            << 0 << 2 << u"normal"_qs << QList<bool>{} << programTitle;
        // The entry made at creation stays, with the program's title.
        QTest::newRow("hidden, other Ibar values leave it")
            << 2 << -1 << u"iconified"_qs << QList<bool>{} << programTitle;
        QTest::newRow("hidden, Ibar 2 leaves it")
            << 2 << 2 << u"iconified"_qs << QList<bool>{} << programTitle;
    }
    void visibilityAndTaskbar()
    {
        QFETCH(int, faceShows);
        QFETCH(int, taskbarEntry);
        QFETCH(QString, shown);
        QFETCH(QList<bool>, taskbarCalls);
        QFETCH(QString, title);
        ClockSettings s;
        s.faceShows = faceShows;
        s.taskbarEntry = taskbarEntry;
        ClockFixture c(&s);
        c.window->show();
        QVERIFY(c.tick());
        QVERIFY(c.tick()); // unchanged values are not set again
        const QString state = !c.window->isVisible()    ? u"withdrawn"_qs
                              : c.window->isMinimized() ? u"iconified"_qs
                                                        : u"normal"_qs;
        QCOMPARE(state, shown);
        QCOMPARE(c.fakes.windowSystem.taskbarCalls, taskbarCalls);
        QCOMPARE(c.window->windowTitle(), title);
        if (shown != u"normal")
            QCOMPARE(c.label()->text(), QString());
    }

    // Shown again, the clock comes back from the taskbar's icon as an ordinary window; a
    // taskbar entry taken away while it is hidden leaves it withdrawn, and another Ibar
    // value then leaves it without an entry, shown or hidden.
    void hiddenClockComesBack()
    {
        ClockSettings s;
        s.faceShows = storedValue(FaceShows::Hidden);
        s.taskbarEntry = storedValue(TaskbarEntry::Face);
        ClockFixture c(&s);
        QVERIFY(c.tick());
        QVERIFY(c.window->isMinimized());
        c.state.settings.faceShows = storedValue(FaceShows::Time);
        QVERIFY(c.tick());
        QVERIFY(c.window->isVisible());
        QVERIFY(!c.window->isMinimized());
        c.state.settings.faceShows = storedValue(FaceShows::Hidden);
        QVERIFY(c.tick());
        QVERIFY(c.window->isMinimized());
        c.state.settings.taskbarEntry = storedValue(TaskbarEntry::None);
        QVERIFY(c.tick());
        QVERIFY(!c.window->isVisible());
        QVERIFY(!c.window->isMinimized());
        c.state.settings.taskbarEntry = 2;
        QVERIFY(c.tick());
        QVERIFY(!c.window->isVisible());
        c.fakes.windowSystem.taskbarCalls.clear();
        c.state.settings.faceShows = storedValue(FaceShows::Time);
        QVERIFY(c.tick());
        QVERIFY(c.window->isVisible());
        // Mapped anew, the window is out of the taskbar again.
        QCOMPARE(c.fakes.windowSystem.taskbarCalls, QList<bool>{false});
    }

    void dateHint_data()
    {
        QTest::addColumn<int>("dateHintPlace");
        QTest::addColumn<QString>("windowHint");
        QTest::addColumn<QString>("trayHint");
        const QString date = QStringLiteral("5月3日");
        const QString own = QStringLiteral("ポラベル");
        QTest::newRow("none") << 0 << QString() << own;
        QTest::newRow("on the window") << 1 << date << own;
        QTest::newRow("on the tray icon") << 2 << QString() << date;
        QTest::newRow("on both") << 3 << date << date;
        QTest::newRow("other values nowhere") << 4 << QString() << own;
    }
    void dateHint()
    {
        QFETCH(int, dateHintPlace);
        QFETCH(QString, windowHint);
        QFETCH(QString, trayHint);
        ClockSettings s;
        s.dateHintPlace = dateHintPlace;
        ClockFixture c(&s);
        QVERIFY(c.tick());
        QCOMPARE(c.window->toolTip(), windowHint);
        QCOMPARE(c.tray()->Hint(), trayHint);
    }

    // Put back to the tray's own hint by a commit, the tray gets the date again on the
    // next tick; the window's hint text appears as soon as its switch goes on.
    void dateHintAfterChanges()
    {
        ClockSettings s;
        s.dateHintPlace = storedValue(DateHintPlace::Both);
        ClockFixture c(&s);
        QVERIFY(c.tick());
        c.tray()->setHint(QStringLiteral("ポラベル"));
        c.window->setHintSwitch(false);
        QCOMPARE(c.window->toolTip(), QString());
        QVERIFY(c.tick());
        QCOMPARE(c.tray()->Hint(), QStringLiteral("5月3日"));
        c.window->setHintSwitch(true);
        QCOMPARE(c.window->toolTip(), QStringLiteral("5月3日"));
    }

    void startPositionIsPulledOntoTheScreen_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QString>("where"); // R, B: flush right / bottom
        QTest::newRow("far right and down") << QPoint(2000, 2000) << QStringLiteral("R B");
        QTest::newRow("left of and above") << QPoint(-300, -40) << QStringLiteral("0 0");
        QTest::newRow("inside stays") << QPoint(100, 200) << QStringLiteral("100 200");
        QTest::newRow("the largest numbers") << QPoint(0x7fffffff, 0x7fffffff) << QStringLiteral("R B");
        QTest::newRow("the smallest numbers")
            << QPoint(-0x7fffffff - 1, -0x7fffffff - 1) << QStringLiteral("0 0");
    }
    void startPositionIsPulledOntoTheScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(QString, where);
        ClockSettings s;
        ClockFixture c(&s, stored);
        QVERIFY(c.tick());
        const QStringList parts = where.split(u' ');
        const int x = parts[0] == u"R" ? 800 - c.window->width() : parts[0].toInt();
        const int y = parts[1] == u"B" ? 600 - c.window->height() : parts[1].toInt();
        QCOMPARE(c.window->pos(), QPoint(x, y));
    }

    // The face's size stays within what the settings dialog offers, whatever is stored;
    // the stored size is kept as it was.
    void faceSizeIsLimited_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("points");
        QTest::newRow("as stored") << 40 << 40;
        QTest::newRow("smallest offered") << 4 << 4;
        QTest::newRow("largest offered") << 100 << 100;
        QTest::newRow("too large") << 1000 << 100;
        QTest::newRow("largest number") << 0x7fffffff << 100;
        QTest::newRow("too small") << 3 << 4;
        QTest::newRow("zero") << 0 << 4;
        QTest::newRow("negative") << -12 << 4;
        QTest::newRow("smallest number") << -0x7fffffff - 1 << 4;
    }
    void faceSizeIsLimited()
    {
        QFETCH(int, stored);
        QFETCH(int, points);
        ClockSettings s;
        s.fontSize = stored;
        ClockFixture c(&s);
        QVERIFY(c.tick());
        QCOMPARE(c.label()->font().pointSize(), points);
        QCOMPARE(c.state.settings.fontSize, stored);
        c.window->close();
        QCOMPARE(c.stored().settings.fontSize, stored);
    }

    // On a desktop of several screens the primary one need not start at (0, 0): the clock
    // is kept on it and drifts and wraps within it.
    void primaryScreenWithAnOffset_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("step");
        QTest::addColumn<QString>("place"); // "R" flush right, "B" flush bottom
        QTest::newRow("pulled in at its far corner") << QPoint(5000, 5000) << false << u"R B"_qs;
        QTest::newRow("pulled in at its near corner") << QPoint(1000, 50) << false << u"1920 100"_qs;
        QTest::newRow("wraps at its own left edge") << QPoint(1925, 300) << true << u"R 300"_qs;
    }
    void primaryScreenWithAnOffset()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, step);
        QFETCH(QString, place);
        ClockSettings s = driftingSideways(HorizontalMotion::Leftward, 10);
        ClockFixture c(&s, stored);
        c.fakes.screen.setGeometry(QRect(1920, 100, 800, 600));
        QVERIFY(c.tick());
        if (step)
            QVERIFY(c.driftStep());
        const QStringList xy = place.split(u' ');
        QCOMPARE(c.window->pos(), QPoint(xy[0] == u"R" ? 1920 + 800 - c.window->width() : xy[0].toInt(),
                                         xy[1] == u"B" ? 100 + 600 - c.window->height() : xy[1].toInt()));
    }

    // Two monitors of 800 x 600 side by side, "LEFT" the primary one and "RIGHT", each
    // with a panel along its bottom that keeps 24 pixels: the clock keeps to the one that
    // holds the user's place, and stands in on the other while that one is gone. After the
    // steps, where it stands ("w" and "h" its own width and height), and, where a place is
    // given for it, the place stored when the user then closes it.
    void twoMonitors_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<int>("horizontalMotion");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("corner"); // pinned to it (1 top right .. 4 bottom left), or 0
        QTest::addColumn<DeskSteps>("steps");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("starts on the second one")
            << QPoint(1000, 200) << 0 << 1 << 0 << DeskSteps{desk::tick()} << u"1000 200"_qs
            << u"1000 200"_qs;
        QTest::newRow("stored on neither: standing in on the nearest, the place kept")
            << QPoint(2000, 2000) << 0 << 1 << 0 << DeskSteps{desk::tick()} << u"1600-w 576-h"_qs
            << u"2000 2000"_qs;
        QTest::newRow("pulled back onto the second one, not the primary")
            << QPoint(1590, 200) << 0 << 1 << 0 << DeskSteps{desk::tick()} << u"1600-w 200"_qs
            << u"1600-w 200"_qs;
        QTest::newRow("kept above the panel") << QPoint(1000, 590) << 0 << 1 << 0 << DeskSteps{desk::tick()}
                                              << u"1000 576-h"_qs << u"1000 576-h"_qs;
        QTest::newRow("wraps at the second one's left edge")
            << QPoint(805, 200) << 1 << 10 << 0 << DeskSteps{desk::tick(), desk::driftStep()}
            << u"1600-w 200"_qs << QString();
        QTest::newRow("a bounce turned past the seam comes back to its own edge")
            << QPoint(810, 200) << 3 << 200 << 0 << DeskSteps{desk::tick(), desk::driftStep(), desk::tick()}
            << u"800 200"_qs << QString();
        QTest::newRow("dropped on the second one, it stays")
            << QPoint(700, 200) << 0 << 1 << 0 << DeskSteps{desk::tick(), desk::drag({300, 0}), desk::tick()}
            << u"1000 200"_qs << u"1000 200"_qs;
        QTest::newRow("dropped on the second one, it drifts within it")
            << QPoint(700, 200) << 1 << 100 << 0
            << DeskSteps{desk::tick(), desk::drag({150, 0}), desk::tick(), desk::driftStep()}
            << u"1600-w 200"_qs << QString();
        QTest::newRow("dropped across the seam, on the one that holds most of it")
            << QPoint(500, 200) << 0 << 1 << 0 << DeskSteps{desk::tick(), desk::drag({290, 0}), desk::tick()}
            << u"800 200"_qs << QString();
        QTest::newRow("moved onto the other one by the window manager, it drifts on from its own place")
            << QPoint(300, 200) << 1 << 10 << 0
            << DeskSteps{desk::tick(), desk::placedAt({1000, 200}), desk::driftStep(), desk::tick()}
            << u"290 200"_qs << u"290 200"_qs;
        QTest::newRow("moved by the window manager while standing, it goes back")
            << QPoint(300, 200) << 0 << 1 << 0
            << DeskSteps{desk::tick(), desk::placedAt({0, 0}), desk::tick()} << u"300 200"_qs
            << u"300 200"_qs;
        QTest::newRow("its monitor unplugged: onto the one left, the place kept")
            << QPoint(1000, 200) << 0 << 1 << 0 << DeskSteps{desk::tick(), desk::unplug(), desk::tick()}
            << u"800-w 200"_qs << u"1000 200"_qs;
        QTest::newRow("its monitor back: at the user's place again")
            << QPoint(1000, 200) << 0 << 1 << 0
            << DeskSteps{desk::tick(), desk::unplug(), desk::tick(), desk::replug(), desk::tick()}
            << u"1000 200"_qs << u"1000 200"_qs;
        QTest::newRow("started while its monitor is gone, back when it comes")
            << QPoint(1000, 200) << 0 << 1 << 0
            << DeskSteps{desk::unplug(), desk::tick(), desk::replug(), desk::tick()} << u"1000 200"_qs
            << QString();
        QTest::newRow("the window manager's rescue is a stand-in too")
            << QPoint(1000, 200) << 0 << 1 << 0
            << DeskSteps{desk::tick(), desk::unplug(), desk::placedAt({20, 20}), desk::tick()}
            << u"800-w 200"_qs << u"1000 200"_qs;
        QTest::newRow("its monitor back narrower: pulled inside it")
            << QPoint(1500, 200) << 0 << 1 << 0
            << DeskSteps{desk::tick(), desk::unplug(), desk::tick(), desk::narrow(), desk::tick()}
            << u"1200-w 200"_qs << u"1200-w 200"_qs;
        QTest::newRow("drifting while away: on the stand-in, then on from the user's place")
            << QPoint(1000, 200) << 1 << 10 << 0
            << DeskSteps{desk::tick(),      desk::driftStep(), desk::unplug(), desk::tick(),
                         desk::driftStep(), desk::replug(),    desk::tick()}
            << u"990 200"_qs << u"990 200"_qs;
        QTest::newRow("drifting while away: the stand-in's own steps")
            << QPoint(1000, 200) << 1 << 10 << 0
            << DeskSteps{desk::tick(), desk::driftStep(), desk::unplug(), desk::tick(), desk::driftStep()}
            << u"790-w 200"_qs << u"990 200"_qs;
        QTest::newRow("pinned while away: in the stand-in's corner, then in its own")
            << QPoint(1000, 200) << 0 << 1 << 2
            << DeskSteps{desk::tick(), desk::driftStep(), desk::unplug(), desk::tick(), desk::driftStep()}
            << u"800-w 576-h"_qs << u"1600-w 576-h"_qs;
        QTest::newRow("pinned, its monitor back: in its own corner")
            << QPoint(1000, 200) << 0 << 1 << 2
            << DeskSteps{desk::tick(),      desk::driftStep(), desk::unplug(), desk::tick(),
                         desk::driftStep(), desk::replug(),    desk::tick(),   desk::driftStep()}
            << u"1600-w 576-h"_qs << QString();
        QTest::newRow("dragged while away, the drop is the user's place")
            << QPoint(1000, 200) << 0 << 1 << 0
            << DeskSteps{desk::tick(), desk::unplug(), desk::tick(), desk::drag({-300, 0}),
                         desk::tick(), desk::replug(), desk::tick()}
            << u"500-w 200"_qs << u"500-w 200"_qs;
    }
    void twoMonitors()
    {
        QFETCH(QPoint, stored);
        QFETCH(int, horizontalMotion);
        QFETCH(int, step);
        QFETCH(int, corner);
        QFETCH(DeskSteps, steps);
        QFETCH(QString, place);
        QFETCH(QString, storedAfter);
        ClockSettings s;
        s.horizontalMotion = horizontalMotion;
        s.horizontalStep = step;
        s.pinnedToCorner = corner != 0 ? 1 : 0;
        s.pinTopRight = corner == 1;
        s.pinBottomRight = corner == 2;
        s.pinTopLeft = corner == 3;
        s.pinBottomLeft = corner == 4;
        ClockFixture c(&s, stored);
        c.fakes.screen.setMonitors(kBothMonitors);
        for (const DeskStep &done : steps) {
            done(c);
            if (QTest::currentTestFailed())
                return;
        }
        if (!storedAfter.isEmpty())
            c.window->close();
        const auto coordinate = [](QString text, int size) {
            return text.endsWith(u"-w") || text.endsWith(u"-h") ? text.chopped(2).toInt() - size
                                                                : text.toInt();
        };
        const auto point = [&](const QString &text) {
            const QStringList xy = text.split(u' ');
            return QPoint(coordinate(xy[0], c.window->width()), coordinate(xy[1], c.window->height()));
        };
        QCOMPARE(c.window->pos(), point(place));
        if (!storedAfter.isEmpty()) {
            QCOMPARE(c.stored().place(), point(storedAfter));
        }
    }

    // The window manager keeps the window off a panel that it does not announce (no work
    // area smaller than the screen): where it holds the window short of where the drift
    // sent it, the clock takes that as the edge, wrapping or turning there, and never
    // stands still. The screen is 800 x 600, the window manager holds the window above
    // 570; the steps are 10 pixels.
    void heldShortOfAPanel_data()
    {
        QTest::addColumn<int>("verticalMotion");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>(
            "ys"); // after each step and the tick after it; "E" the held edge, 570 - h
        QTest::newRow("downward wraps at the held edge")
            << 1 << u"E-24"_qs << QStringList{u"E-14"_qs, u"E-4"_qs, u"E"_qs, u"0"_qs, u"10"_qs};
        QTest::newRow("back and forth turns at the held edge")
            << 3 << u"E-24"_qs << QStringList{u"E-14"_qs, u"E-4"_qs, u"E"_qs, u"E"_qs, u"E-10"_qs};
        QTest::newRow("upward wraps to the held edge")
            << 2 << u"20"_qs << QStringList{u"10"_qs, u"0"_qs, u"E"_qs, u"E-10"_qs, u"E-20"_qs};
    }
    void heldShortOfAPanel()
    {
        QFETCH(int, verticalMotion);
        QFETCH(QString, stored);
        QFETCH(QStringList, ys);
        ClockSettings s;
        s.verticalMotion = verticalMotion;
        s.verticalStep = 10;
        ClockFixture probe(&s);
        QVERIFY(probe.tick());
        const int edge = 570 - probe.window->height();
        const auto y = [edge](const QString &text) {
            return text.startsWith(u'E') ? edge + text.mid(1).toInt() : text.toInt();
        };
        ClockFixture c(&s, {300, y(stored)});
        QVERIFY(c.tick());
        c.fakes.windowSystem.holdsWithin = QRect(0, 0, 800, 570);
        QList<int> seen, expected;
        for (const QString &want : ys) {
            QVERIFY(c.driftStep());
            if (c.timer("Timer1")->remainingTime() == 0)
                QVERIFY(c.tick());
            seen << c.window->y();
            expected << y(want);
        }
        QCOMPARE(seen, expected);
    }

    // The window system's word on where the window stands, which Qt may never hear of,
    // is the clock's record: a place of the window manager's own is where the window
    // stands until the clock moves it, but the clock goes on from its own place, keeps its
    // own place at a new size, and stores the user's. An answer to one of the clock's own
    // moves changes nothing.
    void placeAnsweredIsTheClocksRecord()
    {
        ClockSettings s = driftingSideways(HorizontalMotion::Leftward, 5);
        ClockFixture c(&s, {300, 200});
        QVERIFY(c.tick());
        c.fakes.windowSystem.answer(c.window.get(), {100, 50});
        QCOMPARE(c.window->pos(), QPoint(300, 200)); // Qt has not heard of it
        QVERIFY(c.driftStep());
        QCOMPARE(c.window->pos(), QPoint(295, 200));
        c.fakes.windowSystem.answer(c.window.get(), {295, 200});
        c.fakes.windowSystem.answer(c.window.get(), {40, 60});
        c.state.settings.faceShows = storedValue(FaceShows::Uptime); // a wider face
        QVERIFY(c.tick());
        QCOMPARE(c.window->pos(), QPoint(295, 200));
        QCOMPARE(c.window->size(), c.labelSize() + QSize(4, 4));
        c.fakes.windowSystem.answer(c.window.get(), {10, 20});
        c.window->close();
        QCOMPARE(c.stored().place(), QPoint(295, 200));
    }

    // A notification area that refuses the icon is told in the clock's error box, once
    // however often it refuses; the clock goes on.
    void trayRefusalIsToldOnce()
    {
        ClockFixture c;
        QVERIFY(c.tick());
        c.fakes.notificationArea.succeed = false;
        c.tray()->setHint(QStringLiteral("5月3日"));
        c.tray()->setHint(QStringLiteral("5月4日"));
        const QList<QMessageBox *> boxes = c.window->findChildren<QMessageBox *>(QStringLiteral("TrayError"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), QStringLiteral("Registration Error"));
        QCOMPARE(boxes.first()->icon(), QMessageBox::Critical);
        QVERIFY(c.tick());
    }

    // A bounce turns past the edge; the window is back on it before the next step.
    void bounceTurnIsPulledBackAtOnce()
    {
        ClockSettings s = driftingSideways(HorizontalMotion::BackAndForth, 5);
        ClockFixture c(&s, {3, 200});
        QVERIFY(c.tick());
        QVERIFY(c.driftStep());
        QCOMPARE(c.window->x(), -2);
        QCOMPARE(c.window->motion().directions().rightward, 1);
        QCOMPARE(c.timer("Timer1")->remainingTime(), 0); // the tick is due at once
        QVERIFY(c.tick());
        QCOMPARE(c.window->x(), 0);
        QVERIFY(c.driftStep());
        QCOMPARE(c.window->x(), 5);
    }

    // The menu takes the mouse, so a drag that the menu interrupts ends with it.
    void menuEndsADrag()
    {
        ClockSettings s;
        s.horizontalMotion = storedValue(HorizontalMotion::BackAndForth);
        ClockFixture c(&s, {300, 200});
        sendMouse(c.label(), QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
        QVERIFY(c.window->isDragged());
        QVERIFY(!c.timer("Timer1")->isActive());
        // As the menu announces itself on opening (showing it here would make the test
        // program the active one for the tests after it).
        Q_EMIT c.part<QMenu>(QStringLiteral("PopupMenu1"))->aboutToShow();
        QVERIFY(!c.window->isDragged());
        QVERIFY(c.timer("Timer1")->isActive());
        QVERIFY(c.timer("Timer3")->isActive());
    }

    void drag_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("timersStopped");
        QTest::newRow("left drags") << Qt::LeftButton << QPoint(20, -5) << true;
        QTest::newRow("right does not") << Qt::RightButton << QPoint(0, 0) << false;
    }
    void drag()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, moved);
        QFETCH(bool, timersStopped);
        ClockSettings s;
        s.horizontalMotion = storedValue(HorizontalMotion::BackAndForth);
        ClockFixture c(&s, {300, 200});
        QWidget *label = c.label();
        sendMouse(label, QEvent::MouseButtonPress, button, {10, 10});
        sendMouse(label, QEvent::MouseMove, button, {30, 5});
        QCOMPARE(c.window->pos(), QPoint(300, 200) + moved);
        QCOMPARE(c.window->isDragged(), timersStopped);
        QCOMPARE(c.timer("Timer1")->isActive(), !timersStopped);
        QCOMPARE(c.timer("Timer3")->isActive(), !timersStopped);
        // The pointer is back at (10, 10) of the moved label: releasing there moves no further.
        sendMouse(label, QEvent::MouseButtonRelease, button, {10, 10});
        QCOMPARE(c.window->pos(), QPoint(300, 200) + moved);
        QVERIFY(!c.window->isDragged());
        QVERIFY(c.timer("Timer1")->isActive());
        QVERIFY(c.timer("Timer3")->isActive());
    }

    void doubleClickAsksToEndWindows()
    {
        ClockFixture c;
        QSignalSpy asked(c.window.get(), &ClockWindow::exitWindowsRequested);
        QWidget *label = c.label();
        sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
        sendMouse(label, QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(c.window->pos(), QPoint(360, 150));
        QVERIFY(c.timer("Timer1")->isActive());
    }

    void motionStep()
    {
        ClockSettings s = driftingSideways(HorizontalMotion::Leftward, 5);
        s.motionPeriodMs = 40;
        ClockFixture c(&s, {300, 200});
        QCOMPARE(c.timer("Timer3")->interval(), 40);
        QVERIFY(c.driftStep());
        QCOMPARE(c.window->pos(), QPoint(295, 200));
        QCOMPARE(c.window->motion().directions().rightward, 0);

        // A clock that cannot move lets the drift timer sleep until it can again.
        c.state.settings.horizontalMotion = storedValue(HorizontalMotion::Still);
        QVERIFY(c.tick());
        QVERIFY(!c.timer("Timer3")->isActive());
        c.state.settings.verticalMotion = storedValue(VerticalMotion::Upward);
        QVERIFY(c.tick());
        QVERIFY(c.timer("Timer3")->isActive());
    }

    // A period below a display frame: the drift timer runs once a frame and makes every
    // step due by then (5 ms a step, 1 pixel each), a stalled one a quarter second's at most.
    void driftBelowAFrame_data()
    {
        QTest::addColumn<QList<int>>("runsAfterMs");
        QTest::addColumn<QList<int>>("xs");
        QTest::newRow("a frame") << QList<int>{16} << QList<int>{297};
        QTest::newRow("frames add up") << QList<int>{16, 17, 16, 1} << QList<int>{297, 294, 291, 290};
        QTest::newRow("too early for a step") << QList<int>{3} << QList<int>{300};
        QTest::newRow("a long stall") << QList<int>{10000, 16} << QList<int>{250, 247};
    }
    void driftBelowAFrame()
    {
        QFETCH(QList<int>, runsAfterMs);
        QFETCH(QList<int>, xs);
        ClockSettings s = driftingSideways(HorizontalMotion::Leftward, 1);
        s.motionPeriodMs = 5;
        ClockFixture c(&s, {300, 200});
        QCOMPARE(c.timer("Timer3")->interval(), 17);
        for (qsizetype i = 0; i < runsAfterMs.size(); ++i) {
            c.fakes.clock.advanceMs(runsAfterMs[i]);
            QVERIFY(c.driftStep());
            QCOMPARE(c.window->x(), xs[i]);
        }
    }

    // A bundle given no services at all: the clock ticks, steps, opens its dialogs and
    // closes on the stand-ins.
    void runsOnStandInServices()
    {
        QTemporaryDir dir;
        SharedState state;
        SettingsStore store(dir.filePath(QStringLiteral("morvane/ravix.reg")));
        const Services none;
        ClockWindow window(state, store, none);
        const ClockAssembly parts = assembleClock(window, state, none);
        QVERIFY(runTimer(window.findChild<QTimer *>(QStringLiteral("Timer1"))));
        QCOMPARE(window.findChild<FaceLabel *>(QStringLiteral("Label1"))->text(),
                 faceText(state.settings, QTime(0, 0), 0));
        const QPoint before = window.pos();
        state.settings.horizontalMotion = storedValue(HorizontalMotion::Leftward);
        window.tickNow();
        QVERIFY(runTimer(window.findChild<QTimer *>(QStringLiteral("Timer3"))));
        QCOMPARE(window.pos(), before); // no screen to move across
        window.findChild<QAction *>(QStringLiteral("QuitWindows"))->trigger();
        QVERIFY(parts.commands->exitDialog());
        window.findChild<QAction *>(QStringLiteral("Exit1"))->trigger();
        QVERIFY(QFile::exists(store.filePath()));
    }

    // The chimes follow the window's tick; their hold-off timer is among the window's
    // and stops with the close step.
    void chimesFollowTheTick()
    {
        ClockSettings s;
        s.hourlyChime = storedValue(HourlyChime::EveryHour); // every hour
        s.hourlyUsesFile = storedValue(SoundSource::Beep);   // the beep
        ClockFixture c(&s);
        assembleClock(*c.window, c.state, c.fakes.services());
        c.fakes.clock.set(QDateTime(QDate(2024, 3, 1), QTime(15, 0, 0, 200)), 5000);
        QVERIFY(c.tick());
        QCOMPARE(c.fakes.sound.played.size(), 1);
        QTimer *timer2 = c.timer("Timer2");
        QVERIFY(timer2->isActive());
        c.window->close();
        QVERIFY(!timer2->isActive());
    }

    // The assembled clock asks the window system whether the active window is full screen
    // when a chime is due, and only then: such a chime keeps silent while it is, and
    // sounds once it is not.
    void fullScreenWindowKeepsTheChimeSilent()
    {
        ClockSettings s;
        s.hourlyChime = storedValue(HourlyChime::EveryHour);
        s.hourlyUsesFile = storedValue(SoundSource::Beep);
        s.quietWhileFullScreen = 1;
        ClockFixture c(&s);
        assembleClock(*c.window, c.state, c.fakes.services());
        c.fakes.windowSystem.activeFullScreen = true;
        c.fakes.clock.set(QDateTime(QDate(2024, 3, 1), QTime(14, 59, 58, 200)), 5000);
        QVERIFY(c.tick());
        QCOMPARE(c.fakes.windowSystem.fullScreenQuestions, 0); // no chime is due
        c.fakes.clock.set(QDateTime(QDate(2024, 3, 1), QTime(15, 0, 0, 200)), 7000);
        QVERIFY(c.tick());
        QCOMPARE(c.fakes.windowSystem.fullScreenQuestions, 1);
        QVERIFY(c.fakes.sound.played.isEmpty());
        // Held off as if it had sounded: its end ticks at once, with no chime due.
        c.fakes.clock.set(QDateTime(QDate(2024, 3, 1), QTime(15, 0, 2, 200)), 9000);
        QVERIFY(runTimer(c.timer("Timer2")));
        QCOMPARE(c.fakes.windowSystem.fullScreenQuestions, 1);
        c.fakes.windowSystem.activeFullScreen = false;
        c.fakes.clock.set(QDateTime(QDate(2024, 3, 1), QTime(16, 0, 0, 200)), 3607000);
        QVERIFY(c.tick());
        QCOMPARE(c.fakes.windowSystem.fullScreenQuestions, 2);
        QCOMPARE(c.fakes.sound.played.size(), 1);
    }

    // The countdown item starts and stops the countdown and says what it does next.
    void countdownItem()
    {
        ClockSettings s;
        s.countdownSeconds = 3;
        ClockFixture c(&s);
        assembleClock(*c.window, c.state, c.fakes.services());
        QAction *stimer = c.item(QStringLiteral("STimer"));
        QCOMPARE(stimer->text(), kTimerStartCaption);
        stimer->trigger();
        QVERIFY(c.state.countdown.running());
        QCOMPARE(stimer->text(), kTimerStopCaption);
        stimer->trigger();
        QVERIFY(!c.state.countdown.running());
        QCOMPARE(stimer->text(), kTimerStartCaption);
    }

    // Under a minutes face the tick sleeps to the next minute; a countdown started from the
    // menu wakes it at its end second instead, and stopping it lets it sleep again.
    void countdownMovesTheTick()
    {
        ClockSettings s;
        s.timePrecision = storedValue(TimePrecision::Minutes);
        s.countdownSeconds = 3;
        ClockFixture c(&s);
        assembleClock(*c.window, c.state, c.fakes.services());
        QTimer *timer1 = c.timer("Timer1");
        QVERIFY(c.tick());
        QCOMPARE(timer1->interval(), 54994);
        c.item(QStringLiteral("STimer"))->trigger();
        QCOMPARE(timer1->interval(), 3001); // the uptime 3725000 ms ends its countdown at 3728 s
        c.item(QStringLiteral("STimer"))->trigger();
        QCOMPARE(timer1->interval(), 54994);
    }

    // A double-click on the face is the menu's exit-Windows command.
    void doubleClickOpensTheExitDialog()
    {
        ClockFixture c;
        const ClockAssembly parts = assembleClock(*c.window, c.state, c.fakes.services());
        sendMouse(c.label(), QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
        sendMouse(c.label(), QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
        QVERIFY(parts.commands->exitDialog());
        QVERIFY(parts.commands->dialogs().isOpen());
    }

    // A program of the menu that cannot start is told without waiting for a click: in a
    // message of the tray icon, or in a box that blocks neither the menu nor the clock
    // where the tray shows none. The message names the command line (its middle left out
    // when it is very long) and the system's reason; standard error has it whole.
    void programNotStartedIsTold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error"); // of the process start; empty: the program is missing
        QTest::addColumn<bool>("trayShowsMessages");
        QTest::addColumn<QString>("reason");
        const QString script = QStringLiteral("/opt/my tools/no interpreter line.sh");
        const QString exec = QStringLiteral("execv: Exec format error");
        QTest::newRow("exec fails, tray") << script << exec << true << exec;
        QTest::newRow("exec fails, no tray") << script << exec << false << exec;
        QTest::newRow("missing, tray")
            << QStringLiteral("/nowhere/prog -x") << QString() << true << systemReason(ENOENT);
        QTest::newRow("missing, no tray")
            << QStringLiteral("/nowhere/prog -x") << QString() << false << systemReason(ENOENT);
        QTest::newRow("as long as the path box takes")
            << QStringLiteral("a ").repeated(16383) << QString() << true << systemReason(ENOENT);
    }
    void programNotStartedIsTold()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        QFETCH(bool, trayShowsMessages);
        QFETCH(QString, reason);
        AppList apps;
        apps[0] = AppEntry{path, QStringLiteral("壊れた")};
        ClockFixture c(nullptr, {360, 150}, &apps);
        assembleClock(*c.window, c.state, c.fakes.services(),
                      [&](const QString &candidate) { return !error.isEmpty() && candidate == path; });
        c.fakes.processes.error = error;
        c.fakes.notificationArea.showsMessages = trayShowsMessages;
        c.window->show();
        QVERIFY(c.tick());

        const QByteArray said = standardErrorOf([&c] { c.item(QStringLiteral("AP01"))->trigger(); });
        QCOMPARE(QString::fromLocal8Bit(said),
                 QStringLiteral("ravix: cannot start '%1': %2\n").arg(path, reason));
        QVERIFY(!QApplication::activeModalWidget()); // nothing waits for a click
        QMessageBox *notice = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("StartError") && w->isVisible())
                notice = qobject_cast<QMessageBox *>(w);
        QString told;
        if (trayShowsMessages) {
            QCOMPARE(c.fakes.notificationArea.messages.size(), 1);
            QCOMPARE(c.fakes.notificationArea.messages.first().title, QStringLiteral("ポラベル"));
            QCOMPARE(c.fakes.notificationArea.messages.first().id, c.tray()->IconId());
            told = c.fakes.notificationArea.messages.first().text;
            QVERIFY(!notice);
        } else {
            QVERIFY(notice);
            QCOMPARE(notice->windowModality(), Qt::NonModal);
            told = notice->text() + u'\n' + notice->informativeText();
        }
        QVERIFY(told.endsWith(u'\n' + reason));
        QVERIFY(told.size() < 200);
        if (path.size() < 100)
            QCOMPARE(told, QStringLiteral("'%1' を起動できませんでした\n%2").arg(path, reason));
        else
            QVERIFY(told.startsWith(u'\'' + path.left(60) + u'…'));
        // The clock goes on: its tick runs, its menu opens.
        QVERIFY(c.timer("Timer1")->isActive());
        QMenu *popup = c.part<QMenu>(QStringLiteral("PopupMenu1"));
        popup->popup(QPoint(10, 10));
        QVERIFY(popup->isVisible());
        popup->hide();
        if (notice)
            notice->close();
    }

    void frameShowsWhetherTheClockIsActive()
    {
        ClockSettings s;
        s.faceShows = storedValue(FaceShows::Hidden); // nothing shown, so the program is not the active one
        ClockFixture c(&s);
        QVERIFY(c.tick());
        QVERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);
        const QColor active = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
        QVERIFY(c.window->palette().color(QPalette::Window) != active);

        c.state.settings.faceShows = storedValue(FaceShows::Time);
        c.window->show();
        c.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.window.get()));
        QTRY_COMPARE(c.window->palette().color(QPalette::Window), active);
    }

    // The store is shared: a value that another program stored after the start and that
    // this clock did not change survives the close; the place written is this clock's.
    void closeKeepsWhatAnotherProgramStored()
    {
        ClockSettings s;
        ClockFixture c(&s, {50, 60});
        ClockSettings theirs;
        theirs.hourForm = storedValue(HourForm::TwelveHour);
        theirs.hourlySoundPath = u"/home/u/their.wav"_qs;
        QVERIFY(SettingsStore(c.store->fileName()).SaveSettings(theirs, 900, 900));
        QVERIFY(c.tick());
        // Dragged by the face from (50, 60) to (123, 45).
        c.dragFace({10, 10}, {73, -15});
        c.item(QStringLiteral("Exit1"))->trigger();
        const ClockFixture::Stored loaded = c.stored();
        QCOMPARE(hourForm(loaded.settings), HourForm::TwelveHour);
        QCOMPARE(loaded.settings.hourlySoundPath, u"/home/u/their.wav"_qs);
        QCOMPARE(loaded.place(), QPoint(123, 45));
    }

    // A store that is no regular file is told once on standard error at start; the clock
    // runs on its defaults, and its close neither writes nor tells anything again.
    void refusedStoreIsToldOnceAtStart()
    {
        ClockFixture c;
        c.window.reset();
        const QString path = c.store->filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::remove(path);
        QVERIFY(QFile::link(u"/dev/null"_qs, path));
        const QByteArray atStart = standardErrorOf(
            [&] { c.window = std::make_unique<ClockWindow>(c.state, *c.store, c.fakes.services()); });
        QCOMPARE(atStart, "ravix: " + path.toUtf8() +
                              " -> /dev/null: キャラクタデバイスで、通常のファイルではありません。"
                              "既定の設定で起動し、設定はここに保存しません\n");
        QCOMPARE(c.state.settings, ClockSettings{});
        const QByteArray atClose = standardErrorOf([&] { c.window->closeUnwatched(); });
        QCOMPARE(atClose, QByteArray());
        QCOMPARE(c.window->exitStatus(), 0);
        QCOMPARE(QFile::symLinkTarget(path), u"/dev/null"_qs);
        QVERIFY(!QFileInfo::exists(path + u".lock"_qs));
    }

    // A close that nobody watches (a termination signal) or a save at the end of the
    // session shows no box, which would wait for a click that never comes: the failure is
    // told on standard error. A close from the menu shows it. The old store stays whole.
    // (Late: the box makes the test program the active one.)
    void failedSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("box");
        QTest::addColumn<int>("exitStatus");
        QTest::newRow("menu") << u"menu"_qs << true << 1;
        QTest::newRow("signal") << u"signal"_qs << false << 1;
        QTest::newRow("session end") << u"session"_qs << false << 0;
    }
    void failedSave()
    {
        QFETCH(QString, how);
        QFETCH(bool, box);
        QFETCH(int, exitStatus);
        ClockSettings s;
        ClockFixture c(&s);
        const QByteArray before = readFile(c.store->filePath());
        // A folder where the save takes its lock: nothing can be saved.
        const QString lock = c.store->filePath() + u".lock"_qs;
        QFile::remove(lock);
        QVERIFY(QDir().mkdir(lock));

        bool boxShown = false;
        QString details;
        QTimer::singleShot(0, [&boxShown, &details] {
            if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxShown = true;
                details = shown->detailedText();
                shown->done(QMessageBox::Ok);
            }
        });
        const QByteArray told = standardErrorOf([&] {
            if (how == u"menu")
                c.item(QStringLiteral("Exit1"))->trigger();
            else if (how == u"signal")
                c.window->closeUnwatched();
            else
                c.window->commitSessionData();
        });
        QCOMPARE(boxShown, box);
        // Where and why: the lock, and what it is.
        const QString why = lock + u": フォルダで、通常のファイルではありません"_qs;
        QCOMPARE(details, box ? why : QString());
        const QByteArray line = "ravix: 'MRL' の設定に失敗しました: " + why.toUtf8() + '\n';
        QCOMPARE(told, box ? QByteArray() : line);
        QCOMPARE(c.window->exitStatus(), exitStatus);
        QCOMPARE(readFile(c.store->filePath()), before);
    }

    // The clock window is part of the desk from before it is first shown: the window
    // system is asked for it, and told whether the clock has a taskbar entry, at creation.
    void standsOnTheDeskFromTheStart_data()
    {
        QTest::addColumn<int>("taskbarEntry");
        QTest::addColumn<QList<bool>>("taskbarCalls");
        QTest::newRow("out of the taskbar") << 0 << QList<bool>{false};
        QTest::newRow("in the taskbar") << 1 << QList<bool>{true};
        QTest::newRow("other Ibar values tell nothing") << 2 << QList<bool>{};
    }
    void standsOnTheDeskFromTheStart()
    {
        QFETCH(int, taskbarEntry);
        QFETCH(QList<bool>, taskbarCalls);
        ClockSettings s;
        s.taskbarEntry = taskbarEntry;
        ClockFixture c(&s);
        QVERIFY(!c.window->isVisible());
        QCOMPARE(c.fakes.windowSystem.onDesk, QList<QWidget *>{c.window.get()});
        QCOMPARE(c.fakes.windowSystem.taskbarCalls, taskbarCalls);
    }

    // A right click on the face opens the menu at the pointer, wherever the clock's own
    // record has the window: Qt's idea of its place lags behind the clock's moves, and a
    // compositor may show it elsewhere than asked.
    void menuOpensAtThePointer()
    {
        ClockSettings s;
        ClockFixture c(&s, {100, 100});
        c.window->show();
        QVERIFY(c.tick());
        const QPoint pointer(500, 400);
        QCursor::setPos(pointer);
        QTRY_COMPARE(QCursor::pos(), pointer);
        QMenu *popup = c.part<QMenu>(QStringLiteral("PopupMenu1"));
        QContextMenuEvent click(QContextMenuEvent::Mouse, {10, 10}, c.window->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(c.label(), &click);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->pos(), pointer);
        popup->hide();
    }

    // Another start asks the running clock to show itself. (Last: it makes the test
    // program the active one.)
    void bringToFront_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("menu");
        QTest::newRow("shown clock comes to the front") << 0 << false << false;
        QTest::newRow("hidden clock opens its menu") << 2 << false << true;
        QTest::newRow("closed clock does nothing") << 2 << true << false;
    }
    void bringToFront()
    {
        QFETCH(int, faceShows);
        QFETCH(bool, closed);
        QFETCH(bool, menu);
        ClockSettings s;
        s.faceShows = faceShows;
        ClockFixture c(&s);
        c.window->show();
        QVERIFY(c.tick());
        if (closed)
            c.window->close();
        QMenu *popup = c.part<QMenu>(QStringLiteral("PopupMenu1"));
        c.window->bringToFront();
        QCOMPARE(popup->isVisible(), menu);
        QCOMPARE(c.window->isVisible(), faceShows == 0 && !closed);
        // Back onto the screen, should the window manager have minimised it.
        const QList<QWidget *> broughtBack =
            faceShows == 0 && !closed ? QList<QWidget *>{c.window.get()} : QList<QWidget *>{};
        QCOMPARE(c.fakes.windowSystem.broughtBack, broughtBack);
        popup->hide();
    }
};

QTEST_MAIN(TestClockWindow)
#include "tst_clockwindow.moc"
