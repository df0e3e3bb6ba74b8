#include "clockwindow.h"

#include "clock.h"
#include "clockicon.h"
#include "clockmenu.h"
#include "closingsave.h"
#include "datehint.h"
#include "dialogfont.h"
#include "errorbox.h"
#include "facelabel.h"
#include "facetext.h"
#include "icontray.h"
#include "monitors.h"
#include "motion.h"
#include "pointerwatch.h"
#include "ravix_version.h"
#include "screen.h"
#include "settingmeanings.h"
#include "storedcolour.h"
#include "tickschedule.h"
#include "windowmover.h"
#include "windowsystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <cstdio>

namespace ravix {

namespace {

const QString kCaption = QStringLiteral("ポラベル");
const QString kTitlePrefix = QStringLiteral("ポラベル ");

// Inactive frame colour when the style draws inactive highlights like active ones.
const QColor kInactiveFallback(128, 128, 128);

constexpr int kHintDurationMs = 10000;
constexpr int kLabelMargin = 2;

// Hints appear at once (their display time is set per window).
class HintTimingStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void showHintsAtOnce()
{
    if (dynamic_cast<HintTimingStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
}

} // namespace

ClockWindow::ClockWindow(SharedState &state, SettingsStore &store, const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_state(state),
      m_store(store), m_services(services), m_closingSave(std::make_shared<ClosingSave>(store))
{
    setObjectName(QStringLiteral("Form1"));
    // The taskbar shows the program's title until the tick gives it the face
    // (taskbarEntry 1) or takes the entry away (taskbarEntry 0).
    setWindowTitle(kApplicationTitle);
    setWindowIcon(clockIcon());
    setFont(dialogFont());
    setAutoFillBackground(true);
    resize(106, 49);

    m_mover = new WindowMover(*this, m_services.windowSystem());
    // The end without the window stores the user's place, as the close does.
    connect(m_mover, &WindowMover::usersPlaceChanged, this,
            [this](QPoint at) { m_closingSave->keepPlace(at); });

    // The pointer over the clock fades it, where the settings ask for that.
    m_pointerWatch = new PointerWatch(*this, [this] { return QRect(m_mover->ownPlace(), size()); });
    connect(m_pointerWatch, &PointerWatch::overChanged, this, &ClockWindow::applyOpacity);

    m_faceLabel = new FaceLabel(this);
    m_faceLabel->setObjectName(QStringLiteral("Label1"));
    m_faceLabel->move(kLabelMargin, kLabelMargin);
    // A right click on the face opens the window's menu.
    m_faceLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_faceLabel->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);

    m_tickTimer = new QTimer(this);
    m_tickTimer->setObjectName(QStringLiteral("Timer1"));
    m_tickTimer->setSingleShot(true);
    m_tickTimer->setTimerType(Qt::PreciseTimer);
    connect(m_tickTimer, &QTimer::timeout, this, &ClockWindow::tick);
    m_driftTimer = new QTimer(this);
    m_driftTimer->setObjectName(QStringLiteral("Timer3"));
    connect(m_driftTimer, &QTimer::timeout, this, &ClockWindow::driftStep);

    m_menu = new ClockMenu(this);
    // At the pointer, as the X server has it: Qt's idea of the window's place may lag behind
    // the clock's own moves, and a compositor may show the window elsewhere.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this] { m_menu->popupMenu()->popup(QCursor::pos()); });
    // The menu takes the mouse, so the release that would end a drag never reaches the
    // face: opening the menu (from the face or the tray icon) ends the drag instead.
    connect(m_menu->popupMenu(), &QMenu::aboutToShow, this, [this] {
        if (isDragged())
            endDrag();
    });
    connect(m_menu->endClockAction(), &QAction::triggered, this, &ClockWindow::endClock);
    connect(m_menu->clickThroughAction(), &QAction::triggered, this, &ClockWindow::setClickThrough);

    m_saver = new StoreSaver(m_store, m_state, this);
    // A save stores what another program wrote meanwhile too: the clock shows what it stored.
    connect(m_saver, &StoreSaver::settingsStored, this, [this](const StoreResult &, bool liveChanged) {
        if (!liveChanged || m_closeStepDone)
            return;
        applySettings();
        tickNow();
    });

    // The tray icon is there before the settings are applied, with its own hint.
    createIconTray();
    loadAndApply();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ClockWindow::tickNow);
    // Where the window manager held the window may be otherwise on the new screen.
    connect(&m_services.screen(), &ScreenInfo::changed, this, [this] {
        m_heldArea.reset();
        tickNow();
    });
    // The tick sleeps until the next change it expects; a clock set or a machine back
    // from sleep has moved that moment.
    connect(&m_services.clock(), &Clock::jumped, this, &ClockWindow::tickNow);
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::createIconTray()
{
    m_iconTray = new TIconTray(m_services.notificationArea(), this);
    m_iconTray->setObjectName(QStringLiteral("IconTray1"));
    // A desktop without a notification area still gets its clock: a failed registration
    // is told, never fatal.
    connect(m_iconTray, &TIconTray::registrationError, this, [this](const QString &message) {
        static QPointer<QMessageBox> shown;
        if (!shown)
            shown = showErrorBox(this, QStringLiteral("TrayError"), message);
    });
    m_iconTray->setIcon(windowIcon());
    restoreTrayHint();
    m_iconTray->setRBtnPopupMenu(m_menu->popupMenu());
    m_iconTray->setLBtnPopupMenu(m_menu->popupMenu());
    m_iconTray->loaded();
}

void ClockWindow::loadAndApply()
{
    ClockSettings &s = m_state.settings;
    showHintsAtOnce();
    setToolTipDuration(kHintDurationMs);
    // The clock never takes the focus, so it is never the active window: its hint shows all
    // the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    WindowPos pos;
    m_store.LoadSettings(s, pos, m_state.apps);
    m_closingSave->keepSettings(s);
    // Told once: saves then write nothing.
    if (const QString refusal = m_store.refusal(); !refusal.isEmpty()) {
        const QByteArray line = "ravix: " + refusal.toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
    m_menu->applyPrograms(m_state.apps);
    m_menu->applyTools(s);
    applyMotionPeriod();
    applyLabelLook();
    s.rebuildSetTimeText();
    applyWindowStyle();
    // The window manager learns what kind of window the clock is when it first maps it.
    m_services.windowSystem().standOnDesk(this);
    if (const TaskbarEntry entry = taskbarEntry(s); entry != TaskbarEntry::Unknown) {
        m_taskbarShown = entry == TaskbarEntry::Face;
        m_services.windowSystem().setTaskbarEntry(this, *m_taskbarShown);
    }
    m_mover->start(QPoint(limitedPlace(pos.left), limitedPlace(pos.top)));
    m_menu->applyExitItem(s);
    applyDeskLook();
    setHintSwitch(hintOnClock(dateHintPlace(s)));
    m_tickTimer->start(0);
}

void ClockWindow::applyLabelLook()
{
    const ClockSettings &s = m_state.settings;
    QPalette palette = m_faceLabel->palette();
    palette.setColor(QPalette::Window, fromStoredColour(s.backgroundColour));
    palette.setColor(QPalette::WindowText, fromStoredColour(s.textColour));
    m_faceLabel->setPalette(palette);
    QFont face = font();
    face.setFamilies(japaneseFamilies());
    face.setBold(true);
    face.setPointSize(facePointSize(s));
    m_faceLabel->setFont(face);
    m_faceLabel->fitToText();
}

void ClockWindow::applyWindowStyle()
{
    const qint32 stayOnTop = m_state.settings.stayOnTop;
    if (stayOnTop != 0 && stayOnTop != 1)
        return;
    const bool above = stayOnTop == 1;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above)
        return;
    // In place: a shown clock is not hidden, made anew or moved for it.
    m_services.windowSystem().setKeepAbove(this, above);
}

void ClockWindow::applyMotionPeriod()
{
    keepMotionTimer(true);
}

void ClockWindow::keepMotionTimer(bool restart)
{
    if (m_closeStepDone) {
        m_driftTimer->stop();
        return;
    }
    const bool start = m_drift.follow(m_state.settings, isDragged(), m_services.clock().uptimeMs(), restart);
    if (start) {
        m_driftTimer->start(m_drift.timerIntervalMs());
    } else if (!m_drift.running()) {
        // Asleep until the tick finds that the settings let the window move again.
        m_driftTimer->stop();
        m_driftTimer->setInterval(m_drift.timerIntervalMs());
    }
}

QPoint ClockWindow::placeToStore()
{
    // The user's place: where the window system confirmed the clock standing on the user's
    // behalf, never a move it did not carry out, a stand-in place or one the window manager
    // forced on it. The window system is asked first, so that the newest move counts.
    m_mover->place();
    m_mover->askWhereItStands();
    return m_mover->usersPlace();
}

void ClockWindow::applyCommittedSettings()
{
    const QPoint place = placeToStore();
    applySettings();
    m_saver->saveSettings(place);
    // The tick sleeps until the next change it expected from the settings it read last.
    tickNow();
}

void ClockWindow::applySettings()
{
    const ClockSettings &s = m_state.settings;
    applyLabelLook();
    // A hint on the tray is left to the tick, which puts the date there.
    const DateHintPlace hintPlace = dateHintPlace(s);
    if (hintPlace != DateHintPlace::Unknown) {
        setHintSwitch(hintOnClock(hintPlace));
        if (!hintOnTray(hintPlace))
            restoreTrayHint();
    }
    applyMotionPeriod();
    applyWindowStyle();
    m_menu->applyTools(s);
    m_menu->applyExitItem(s);
    applyDeskLook();
}

void ClockWindow::applyDeskLook()
{
    const ClockSettings &s = m_state.settings;
    WindowSystem &windows = m_services.windowSystem();
    // Transparent pixels only where a compositor shows them; elsewhere they would be black.
    const bool seeThrough = clearBackground(s) && windows.compositorRuns(this);
    FaceLabel::Look look;
    look.seeThrough = seeThrough;
    if (outline(s))
        look.outline = fromStoredColour(s.outlineColour);
    if (seeThrough != testAttribute(Qt::WA_TranslucentBackground))
        remakeWindow(look);
    else
        m_faceLabel->setLook(look);
    // The frame is not drawn on a clear background: it takes the face's colour, or none.
    m_frameColour.reset();
    applyFrameColour();

    const bool through = clickThrough(s);
    if (windowFlags().testFlag(Qt::WindowTransparentForInput) != through)
        windows.setClickThrough(this, through);
    m_menu->applyClickThrough(s);
    // A clock that no click reaches has no enter and leave events: the pointer is asked for.
    m_pointerWatch->watch(fadeUnderPointer(s), through);
    applyOpacity();
}

void ClockWindow::remakeWindow(const FaceLabel::Look &look)
{
    const bool seeThrough = look.seeThrough;
    if (!testAttribute(Qt::WA_WState_Created)) {
        // Made so at the first show.
        setAttribute(Qt::WA_TranslucentBackground, seeThrough);
        setAutoFillBackground(!seeThrough);
        m_faceLabel->setLook(look);
        return;
    }
    // The window system takes a window's kind of pixels (with an alpha channel or without)
    // when the window is made: the clock's window is made anew, where it stood, with its
    // hints, its flags and its opacity (Qt's window keeps them, and writes them to the new
    // one), and the face's surface with it.
    const QPoint at = m_mover->ownPlace();
    const bool shown = isVisible();
    const bool minimised = m_hiddenInTaskbar;
    if (shown)
        hide();
    m_faceLabel->setLook(look);
    // The windows it owns (its settings dialog, say) are made anew with it, shown as they were.
    destroy(true, true);
    setAttribute(Qt::WA_TranslucentBackground, seeThrough);
    setAutoFillBackground(!seeThrough);
    m_taskbarShown.reset();
    // The new native window is told the opacity anew.
    if (m_opacity)
        setWindowOpacity(*m_opacity);
    if (shown) {
        move(at);
        if (minimised)
            showMinimized();
        else
            show();
        m_mover->moveTo(at, WindowMover::Move::Once, whose());
    }
}

void ClockWindow::applyOpacity()
{
    const qreal level = clockOpacity(m_state.settings, m_pointerWatch->over());
    // Told only when it changes: an untouched clock never writes the hint. (The window
    // keeps it in steps of 1/255.)
    if (m_opacity.value_or(1.0) == level)
        return;
    m_opacity = level;
    setWindowOpacity(level);
}

void ClockWindow::setClickThrough(bool through)
{
    // As a commit of the settings dialog would: live, applied and stored.
    m_state.settings.clickThrough = through ? 1 : 0;
    applyCommittedSettings();
}

void ClockWindow::setHintSwitch(bool on)
{
    m_hintSwitch = on;
    const QString shown = on ? m_hintText : QString();
    if (toolTip() != shown)
        setToolTip(shown);
}

void ClockWindow::restoreTrayHint()
{
    if (m_iconTray)
        m_iconTray->setHint(kCaption);
}

void ClockWindow::tickNow()
{
    // Not while it is stopped (drag, close), nor from inside the tick itself.
    if (!m_tickTimer->isActive())
        return;
    m_tickTimer->stop();
    tick();
}

void ClockWindow::bringToFront()
{
    if (m_closeStepDone)
        return;
    if (isVisible() && !m_hiddenInTaskbar) {
        // It takes no focus; a window manager may have minimised it all the same, and it has
        // no taskbar entry to come back from.
        m_services.windowSystem().bringBack(this);
        raise();
    } else {
        m_menu->popupMenu()->popup(QCursor::pos());
    }
}

void ClockWindow::setVisibleTracked(bool visible)
{
    if (m_hiddenInTaskbar)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    m_hiddenInTaskbar = false;
    setVisible(visible);
    // The window manager forgets a withdrawn window's state.
    m_taskbarShown.reset();
}

void ClockWindow::hideIfHidden()
{
    const ClockSettings &s = m_state.settings;
    if (faceWindow(faceShows(s)) == FaceWindow::Hide) {
        // A withdrawn window has no taskbar entry. A hidden clock that keeps its entry
        // stays iconified instead: the window manager lists it in the taskbar and shows
        // nothing of it on the screen. Brought back from the taskbar, it goes again.
        if (keepsTaskbarEntry()) {
            if (!isVisible() || !isMinimized()) {
                // A request to iconify a window that the window manager has not mapped
                // yet (the first tick comes right after the show) goes unheard: the
                // window is mapped anew, iconified from the start.
                if (isVisible())
                    hide();
                showMinimized();
                m_hiddenInTaskbar = true;
                m_taskbarShown.reset();
            }
        } else if (isVisible()) {
            setVisibleTracked(false);
        }
    }
}

void ClockWindow::showIfShown()
{
    if (faceWindow(faceShows(m_state.settings)) == FaceWindow::Show && (!isVisible() || m_hiddenInTaskbar))
        setVisibleTracked(true);
}

void ClockWindow::setVisible(bool visible)
{
    if (visible && !m_ticked && m_tickTimer->isActive()) {
        tickNow();
        return;
    }
    QWidget::setVisible(visible);
}

void ClockWindow::tick()
{
    if (m_closeStepDone)
        return;
    m_ticked = true;
    const ClockSettings &s = m_state.settings;
    // Whatever changed the live settings (a commit, the countdown's start) has the tick
    // run: the end's save keeps what the tick goes by.
    m_closingSave->keepSettings(s);
    hideIfHidden();

    const QDateTime now = m_services.clock().now();
    const qint64 uptimeMs = m_services.clock().uptimeMs();
    const QString face = faceText(s, now.time(), uptimeMs);
    applyFrameColour();
    setFace(face);
    fitToLabel();
    clampToScreen();
    // Shown once it has its size and place: never where it is not to stand. The taskbar
    // entry follows, as the window manager has it for a shown window.
    showIfShown();
    setTaskbar(face, now.time());
    if (const DateHintPlace hintPlace = dateHintPlace(s); hintOnClock(hintPlace) || hintOnTray(hintPlace))
        setDateHint(now.date());
    Q_EMIT ticked(now, uptimeMs);

    if (m_closeStepDone || isDragged())
        return;
    keepMotionTimer(false);
    m_tickTimer->start(msUntilNextTick(s, m_state.countdown, now.time(), uptimeMs));
}

void ClockWindow::applyFrameColour()
{
    const QPalette system = QGuiApplication::palette();
    QColor colour = system.color(QPalette::Active, QPalette::Highlight);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        const QColor inactive = system.color(QPalette::Inactive, QPalette::Highlight);
        colour = inactive == colour ? kInactiveFallback : inactive;
    }
    if (clearBackground(m_state.settings))
        colour = fromStoredColour(m_state.settings.backgroundColour);
    if (m_frameColour == colour)
        return;
    m_frameColour = colour;
    QPalette own = palette();
    own.setColor(QPalette::Window, colour);
    setPalette(own);
}

void ClockWindow::setTaskbar(const QString &face, const QTime &timeOfDay)
{
    const ClockSettings &s = m_state.settings;
    const TaskbarEntry entry = taskbarEntry(s);
    const bool shown = keepsTaskbarEntry();
    m_hasTaskbarEntry = shown;
    // An entry left as it is is told again only once it was taken away and the window
    // manager may have forgotten that (a withdrawn window's state is forgotten).
    if (m_taskbarShown != shown && (entry != TaskbarEntry::Unknown || !shown)) {
        m_services.windowSystem().setTaskbarEntry(this, shown);
        m_taskbarShown = shown;
    }
    if (entry != TaskbarEntry::Face)
        return;
    const QString title = kTitlePrefix + face;
    // A face with milliseconds changes at every frame; the title, which only the window
    // manager and the taskbar read, takes the face of the first frame of each second.
    const int second = timeOfDay.msecsSinceStartOfDay() / 1000;
    if (m_title == title || (faceShowsMilliseconds(s) && m_titleSecond == second))
        return;
    setWindowTitle(title);
    m_title = title;
    m_titleSecond = second;
}

bool ClockWindow::keepsTaskbarEntry() const
{
    switch (taskbarEntry(m_state.settings)) {
    case TaskbarEntry::Face:
        return true;
    case TaskbarEntry::None:
        return false;
    case TaskbarEntry::Unknown:
        break;
    }
    return m_hasTaskbarEntry;
}

void ClockWindow::setFace(const QString &face)
{
    if (m_face == face)
        return;
    m_face = face;
    m_faceLabel->showFace(face);
}

void ClockWindow::setDateHint(const QDate &date)
{
    const ClockSettings &s = m_state.settings;
    const DateHintKey key{date, s.hintShowsYear, s.hintShowsEraYear, s.hintShowsWeekday};
    if (m_dateHintKey != key) {
        m_dateHint = dateHintText(s, date);
        m_dateHintKey = key;
    }
    const DateHintPlace hintPlace = dateHintPlace(s);
    if (hintOnClock(hintPlace)) {
        m_hintText = m_dateHint;
        setHintSwitch(m_hintSwitch);
    }
    // The commit may have put the tray's own hint back in between, hence the second check.
    if (hintOnTray(hintPlace) && m_iconTray &&
        (m_trayHint != m_dateHint || m_iconTray->Hint() != m_trayHintStored)) {
        m_iconTray->setHint(m_dateHint);
        m_trayHint = m_dateHint;
        m_trayHintStored = m_iconTray->Hint();
    }
}

void ClockWindow::fitToLabel()
{
    const QSize fitted = m_faceLabel->size() + QSize(2 * kLabelMargin, 2 * kLabelMargin);
    if (fitted == size())
        return;
    // The new size goes out with the place the window keeps at that size, in one request:
    // a window manager that merges the requests it has queued would otherwise show the
    // window first at its old place at the new size, past the screen's edge.
    m_mover->place();
    const std::optional<QPoint> at = placeInArea(fitted);
    m_mover->resize(fitted, at.value_or(m_mover->ownPlace()), whose());
    if (at)
        m_cameHome = false;
}

ClockWindow::Standing ClockWindow::standing(QSize size)
{
    const QList<Monitor> monitors = m_services.screen().monitors();
    const HomeMonitor::Standing where = m_home.standing(QRect(m_mover->usersPlace(), size), monitors);
    // Back on its own monitor, the clock returns to the user's place, which it goes on
    // from until it has moved.
    m_cameHome = m_cameHome || (m_away && where.home);
    m_away = !where.home;
    QRect area = where.area;
    if (m_heldArea && !(area & *m_heldArea).isEmpty())
        area &= *m_heldArea;
    m_mover->setArea(area);
    return {area, m_cameHome && where.home ? m_mover->usersPlace() : m_mover->ownPlace()};
}

WindowMover::Whose ClockWindow::whose() const
{
    return m_away ? WindowMover::Whose::StandIn : WindowMover::Whose::Users;
}

std::optional<QPoint> ClockWindow::placeInArea(QSize size)
{
    const Standing at = standing(size);
    if (at.area.isEmpty())
        return std::nullopt;
    // The steps work in the area's own coordinates, which on a desktop of several
    // monitors or beside a panel need not start at (0, 0).
    const QPoint origin = at.area.topLeft();
    const ScreenPoint p = ClampToScreen(at.from.x() - origin.x(), at.from.y() - origin.y(), size.width(),
                                        size.height(), at.area.width(), at.area.height());
    return QPoint(p.x, p.y) + origin;
}

void ClockWindow::clampToScreen()
{
    m_mover->place();
    if (const std::optional<QPoint> at = placeInArea(size())) {
        m_mover->moveTo(*at, WindowMover::Move::Once, whose());
        m_cameHome = false;
    }
}

bool ClockWindow::learnHeldEdges()
{
    // The window manager's own place after the clock's last move, somewhere from the last
    // place it confirmed towards the one the clock sent it to.
    const QPoint at = m_mover->place();
    const std::optional<QPoint> confirmed = m_mover->confirmedPlace();
    if (!confirmed || at == m_mover->ownPlace())
        return false;
    const QRect area = standing(size()).area;
    const QRect held = areaHeldTo(area, size(), *confirmed, m_mover->ownPlace(), at);
    if (held == area)
        return false;
    m_heldArea = held;
    return true;
}

void ClockWindow::driftStep()
{
    const bool held = learnHeldEdges();
    // Without a screen there is nothing to move across.
    Standing at = standing(size());
    if (at.area.isEmpty())
        return;
    // Held short of its step, the clock goes on from the edge where it was held.
    if (held) {
        const ScreenPoint p = ClampToScreen(at.from.x() - at.area.x(), at.from.y() - at.area.y(), width(),
                                            height(), at.area.width(), at.area.height());
        at.from = QPoint(p.x, p.y) + at.area.topLeft();
    }
    const qint64 steps = m_drift.stepsDue(m_services.clock().uptimeMs());
    if (steps <= 0)
        return;
    const QPoint target = m_motion.step(at.from, size(), at.area, m_state.settings, steps);
    m_mover->moveTo(target,
                    windowMotion(m_state.settings) == WindowMotion::Drift ? WindowMover::Move::Drift
                                                                          : WindowMover::Move::Once,
                    whose());
    m_cameHome = false;
    // A bounce turns past the edge; the next tick puts the window back on it before the
    // next step, as it would if the tick ran continuously.
    if (!at.area.contains(QRect(target, size())) && m_tickTimer->isActive())
        m_tickTimer->start(0);
}

void ClockWindow::endClock()
{
    close();
}

void ClockWindow::facePressed(Qt::MouseButton button, QPoint onFace)
{
    if (button != Qt::LeftButton || isDragged())
        return;
    m_tickTimer->stop();
    m_grab = m_faceLabel->pos() + onFace;
    keepMotionTimer(false);
}

void ClockWindow::faceDragged(QPoint onScreen)
{
    // The window follows the pointer: wherever the window manager put it meanwhile, the
    // point that was grabbed goes under the pointer.
    if (!isDragged())
        return;
    m_mover->moveTo(onScreen - *m_grab, WindowMover::Move::Once, WindowMover::Whose::Users);
}

void ClockWindow::faceReleased(QPoint onScreen)
{
    if (!isDragged())
        return;
    faceDragged(onScreen);
    endDrag();
}

void ClockWindow::endDrag()
{
    m_grab.reset();
    // Dropped, on another monitor or none, the clock belongs to the one nearest the drop.
    m_home.dropped(QRect(m_mover->ownPlace(), size()), m_services.screen().monitors());
    m_away = false;
    m_cameHome = false;
    if (m_closeStepDone)
        return;
    m_tickTimer->start(0);
    applyMotionPeriod();
}

void ClockWindow::faceDoubleClicked()
{
    Q_EMIT exitWindowsRequested();
}

bool ClockWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_faceLabel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        facePressed(e->button(), e->position().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click: the double-click command, then the press.
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton)
            faceDoubleClicked();
        facePressed(e->button(), e->position().toPoint());
        break;
    }
    case QEvent::MouseMove:
        faceDragged(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        faceReleased(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ClockWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        tickNow();
}

void ClockWindow::closeEvent(QCloseEvent *event)
{
    const bool first = !m_closeStepDone;
    runCloseStep();
    event->accept();
    if (first)
        Q_EMIT closed();
}

void ClockWindow::runCloseStep()
{
    if (m_closeStepDone)
        return;
    m_closeStepDone = true;
    delete m_iconTray;
    m_iconTray = nullptr;
    m_tickTimer->stop();
    m_driftTimer->stop();
    Q_EMIT timersStopped();
    m_saveFailed = !saveAtTheEnd(m_closeWatched);
}

void ClockWindow::closeUnwatched()
{
    m_closeWatched = false;
    close();
}

void ClockWindow::tellProgramNotStarted(const QString &commandLine, const QString &reason)
{
    const QString line = QStringLiteral("ravix: cannot start '%1': %2\n").arg(commandLine, reason);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // A line as long as the path box takes would fill the screen: its middle is left out.
    constexpr qsizetype kShownChars = 120;
    QString shown = commandLine;
    if (shown.size() > kShownChars)
        shown = shown.left(kShownChars / 2) + u'…' + shown.right(kShownChars / 2 - 1);
    const QString text = QStringLiteral("'%1' を起動できませんでした").arg(shown);
    if (m_iconTray && m_iconTray->showMessage(kCaption, text + u'\n' + reason))
        return;
    QMessageBox *box = noticeBox(QStringLiteral("StartError"), text, reason);
    m_services.windowSystem().keepCloseBoxOnly(box);
    box->show();
}

void ClockWindow::commitSessionData()
{
    if (!m_closeStepDone)
        (void)saveWithPosition(false);
}

bool ClockWindow::saveWithPosition(bool watched)
{
    // A hidden clock stores nothing.
    if (faceCountsAsHidden(faceShows(m_state.settings)))
        return true;
    const QPoint at = placeToStore();
    // After every save under way, so that what another program stored meanwhile is kept.
    const StoreResult saved = m_saver->saveSettingsNow(at);
    // A store refused at start was told then, and is no failure of the end.
    if (saved || saved.refused)
        return true;
    tellFailedSave(watched, saved);
    return false;
}

bool ClockWindow::saveAtTheEnd(bool watched)
{
    // Asking the window system where the window stands may wait for a display that does
    // not answer; the end's save is claimed only once the place is known, so that the
    // save without the window can be made meanwhile.
    const bool hidden = faceCountsAsHidden(faceShows(m_state.settings));
    const QPoint at = hidden ? QPoint() : placeToStore();
    if (!m_closingSave->begin())
        return m_closingSave->finished(std::chrono::seconds(30)).value_or(false);
    StoreResult saved;
    if (!hidden)
        saved = m_saver->saveSettingsNow(at);
    // A store refused at start was told then, and is no failure of the end.
    const bool ok = saved || saved.refused;
    m_closingSave->finish(ok);
    if (!ok)
        tellFailedSave(watched, saved);
    return ok;
}

void ClockWindow::tellFailedSave(bool watched, const StoreResult &failed)
{
    // The close goes on: what could not be saved is told, not silently lost.
    if (watched)
        waitForSaveError(nullptr, failed);
    else
        printSaveError(failed);
}

} // namespace ravix
