#include "x11windowsystem.h"

#include "deskhints.h"
#include "deskwatch.h"
#include "devicepixels.h"
#include "frameinputshape.h"
#include "moveanswerfilter.h"
#include "screenpixels.h"
#include "swayipc.h"
#include "swayplacer.h"
#include "x11properties.h"
#include "xcbatom.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace ravix {

namespace {

xcb_connection_t *connectionOf(QWidget *window)
{
    if (!window || !qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The scale of the screen that holds `logical`, else of the window's.
PixelScale scaleAt(const QWidget *window, QPoint logical)
{
    const QScreen *screen = QGuiApplication::screenAt(logical);
    return scaleOf(screen ? screen : window->screen());
}

QPoint toLogicalPixels(const QWidget *window, QPoint device)
{
    return toLogical(device, scaleHolding(device).value_or(scaleOf(window->screen())));
}

QSize toDevicePixels(const QWidget *window, QSize logical)
{
    return logical * window->devicePixelRatioF();
}

QPoint toDevicePixels(const QWidget *window, QPoint logical)
{
    const PixelScale s = scaleAt(window, logical);
    return s.origin + (logical - s.origin) * s.factor;
}

// The X window of a made window, asked of its QWindow: Qt may make a new X window for a
// widget whose flags changed, which the widget's own id does not follow.
uint32_t xWindowOf(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && window->testAttribute(Qt::WA_WState_Created) ? uint32_t(handle->winId()) : 0;
}

// How long after a map the clock waits for sway to place the window before it asks for
// its own place all the same.
constexpr int kSwayPatienceMs = 2000;

xcb_window_t firstRoot(xcb_connection_t *c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

X11WindowSystem::X11WindowSystem(QObject *parent) : WindowSystem(parent) {}

X11WindowSystem::~X11WindowSystem()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        if (m_sway)
            dispatcher->removeNativeEventFilter(m_sway.get());
        if (m_frameShape)
            dispatcher->removeNativeEventFilter(m_frameShape.get());
        if (m_deskWatch)
            dispatcher->removeNativeEventFilter(m_deskWatch.get());
    }
}

void X11WindowSystem::setTaskbarEntry(QWidget *window, bool shown)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return;
    const bool desk = window == m_desk;
    const bool kindChanged = desk && m_deskTaskbarEntry != shown;
    if (desk)
        m_deskTaskbarEntry = shown;
    // The desk window's hints are written as it is about to be mapped.
    if (desk && !window->testAttribute(Qt::WA_WState_Created))
        return;
    if (kindChanged && window->isVisible()) {
        // Its type is read when it is mapped: shown anew, where it stood.
        const bool minimised = window->isMinimized();
        window->hide();
        if (minimised)
            window->showMinimized();
        else
            window->show();
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const bool skip = !shown;
    if (window->isVisible())
        requestState(c, id, netWmState, skipTaskbar, skip);
    else
        writeStateProperty(c, id, netWmState, skipTaskbar, skip);
    xcb_flush(c);
}

void X11WindowSystem::keepCloseBoxOnly(QWidget *dialog)
{
    xcb_connection_t *c = connectionOf(dialog);
    if (!c)
        return;
    const auto id = xcb_window_t(dialog->winId());
    // Qt already asks for the close box alone in the Motif hints, which some window
    // managers (Openbox) deliberately ignore for the title-bar buttons, and others
    // (KWin) for a dialog's minimise box. What all of them honour is the window type: a
    // menu torn off from its application gets no minimise or maximise box, and keeps
    // its close box. (A toolbar would do for Openbox, but KWin takes the close from a
    // toolbar too, and with it Alt+F4 and every close a pager asks for.) A window
    // manager that does not know the type takes the dialog type after it.
    const xcb_atom_t windowType = internAtom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t types[] = {internAtom(c, "_NET_WM_WINDOW_TYPE_MENU"),
                                internAtom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
    if (windowType == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, windowType, XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
}

void X11WindowSystem::moveWindow(QWidget *window, const QPoint &to)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c || !window->isVisible()) {
        window->move(to);
        return;
    }
    if (m_sway && placement(window) == Placement::ThroughWindowSystem) {
        m_sway->move(xWindowOf(window), toDevicePixels(window, to));
        return;
    }
    watchAnswers(window, c);
    sendMove(window, c, to);
}

void X11WindowSystem::resizeWindow(QWidget *window, const QRect &geometry)
{
    // Qt's new geometry takes the window out of the minimised state, and its window comes
    // back onto the screen: a minimised window takes its new size when it is shown again.
    if (window->isMinimized())
        return;
    if (window->isVisible() && placement(window) == Placement::ThroughWindowSystem && m_sway) {
        // Sway takes the window's size hints only when it maps the window.
        m_sway->resize(xWindowOf(window), QRect(toDevicePixels(window, geometry.topLeft()),
                                                toDevicePixels(window, geometry.size())));
        return;
    }
    QWindow *handle = window->windowHandle();
    if (window == m_desk && handle && m_deskSizeFixed) {
        const QSize size = geometry.size();
        // The window manager holds a window within its size hints: they make room for the
        // new size until it is asked for (a window manager that found its old size outside
        // them would resize it, and perhaps move it, on its own), and hold it alone after.
        handle->setMinimumSize(handle->minimumSize().boundedTo(size));
        handle->setMaximumSize(handle->maximumSize().expandedTo(size));
        window->setGeometry(geometry);
        fixSize(window, size);
        return;
    }
    window->setGeometry(geometry);
}

void X11WindowSystem::fixSize(QWidget *window, QSize size)
{
    // A size of its own alone: no resize, no maximise, no tile. Given to its X window
    // (which Qt's size hints follow) rather than to the widget, which Qt would keep within
    // it: the widget takes the size it is given.
    if (QWindow *handle = window->windowHandle()) {
        handle->setMinimumSize(size);
        handle->setMaximumSize(size);
    }
}

void X11WindowSystem::sendMove(QWidget *window, xcb_connection_t *c, QPoint to)
{
    const PixelScale scale = scaleAt(window, to);
    // The size the server last told, where it is the one Qt asked for, rounded: a resize
    // that the window manager has not carried out yet is Qt's.
    const QSize asked = toDevicePixels(window, window->size());
    QSize deviceSize = m_answers ? m_answers->size() : asked;
    if (std::abs(deviceSize.width() - asked.width()) > 1 ||
        std::abs(deviceSize.height() - asked.height()) > 1)
        deviceSize = asked;
    const QPoint device = toDevicePlace(to, window->size(), deviceSize, m_area, scale);
    m_sent[m_nextSent] = Sent{device, to};
    m_nextSent = (m_nextSent + 1) % kSentRemembered;
    m_sentCount = std::min(m_sentCount + 1, kSentRemembered);
    // The protocol's coordinates are signed.
    const uint32_t values[] = {uint32_t(device.x()), uint32_t(device.y())};
    xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}

void X11WindowSystem::setPlaceArea(QWidget *, const QRect &area)
{
    m_area = area;
}

QPoint X11WindowSystem::answeredPlace(QWidget *window, QPoint device) const
{
    // The newest move that sent these pixels.
    for (int i = 1; i <= m_sentCount; ++i) {
        const Sent &sent = m_sent[(m_nextSent - i + kSentRemembered) % kSentRemembered];
        if (sent.device == device)
            return sent.logical;
    }
    return toLogicalPixels(window, device);
}

void X11WindowSystem::watchAnswers(QWidget *window, xcb_connection_t *connection)
{
    const auto id = uint32_t(window->winId());
    if (m_answers && m_answers->watched() == id)
        return;
    if (!m_answers) {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        const MoveAnswerFilter::Atoms atoms{internAtom(connection, "WM_PROTOCOLS"),
                                            internAtom(connection, "_NET_WM_SYNC_REQUEST")};
        if (!dispatcher || !atoms.wmProtocols || !atoms.syncRequest)
            return;
        m_answers = std::make_unique<MoveAnswerFilter>(atoms);
        dispatcher->installNativeEventFilter(m_answers.get());
    }
    // The window's size as the server has it: the window manager may have rounded the one
    // that Qt asked for.
    QSize size = toDevicePixels(window, window->size());
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (geometry)
        size = QSize(geometry->width, geometry->height);
    const QPointer<QWidget> watched(window);
    m_answers->watch(
        id, size,
        [this, watched](QPoint at) {
            if (watched)
                Q_EMIT placeAnswered(watched, answeredPlace(watched, at));
        },
        [this, watched, connection](QSize) {
            // A window flush with the area's far edge keeps to it at its new size.
            if (watched && m_sentCount > 0 && watched->isVisible()) {
                const Sent &last = m_sent[(m_nextSent - 1 + kSentRemembered) % kSentRemembered];
                sendMove(watched, connection, last.logical);
            }
        });
}

std::optional<QPoint> X11WindowSystem::placeOf(QWidget *window)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const XcbReply<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return answeredPlace(window, QPoint(reply->dst_x, reply->dst_y));
}

void X11WindowSystem::setKeepAbove(QWidget *window, bool above)
{
    if (!window)
        return;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above);
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

void X11WindowSystem::standOnDesk(QWidget *window)
{
    if (!connectionOf(window) || m_desk == window)
        return;
    m_desk = window;
    // Qt writes WM_HINTS with no input wanted; a window manager then gives the window no
    // focus, neither at its map nor on a click, and its keys never act on it.
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // The type that Qt writes itself should it make the window anew.
    window->setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
    window->installEventFilter(this);
    xcb_connection_t *c = connectionOf(window);
    DeskWatch::Hooks hooks;
    hooks.workspace = [this, c] {
        const uint32_t id = m_desk ? xWindowOf(m_desk) : 0;
        return id ? cardinalOf(c, id, internAtom(c, "_NET_WM_DESKTOP")) : std::nullopt;
    };
    hooks.askEveryWorkspace = [this, c] {
        if (const uint32_t id = m_desk ? xWindowOf(m_desk) : 0) {
            requestDeskHints(c, id, m_deskTaskbarEntry);
            xcb_flush(c);
        }
    };
    hooks.now = [] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
    m_deskWatch = std::make_unique<DeskWatch>(internAtom(c, "_NET_WM_DESKTOP"), std::move(hooks));
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->installNativeEventFilter(m_deskWatch.get());
}

bool X11WindowSystem::activeWindowIsFullScreen()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    const xcb_window_t root = c ? firstRoot(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE)
        return false;
    const std::optional<uint32_t> active = windowOf(c, root, internAtom(c, "_NET_ACTIVE_WINDOW"));
    if (!active)
        return false;
    const std::vector<uint32_t> states = atomsOf(c, *active, internAtom(c, "_NET_WM_STATE"));
    return std::find(states.begin(), states.end(), internAtom(c, "_NET_WM_STATE_FULLSCREEN")) != states.end();
}

bool X11WindowSystem::compositorRuns(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = window ? connectionOf(window) : (x11 ? x11->connection() : nullptr);
    if (!c)
        return false;
    // Qt's windows stand on the display's default screen, the one DISPLAY names.
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_atom_t selection = internAtom(c, name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

void X11WindowSystem::setClickThrough(QWidget *window, bool through)
{
    if (!window)
        return;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowTransparentForInput, through);
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return;
    if (!m_frameShape) {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return;
        m_frameShape = std::make_unique<FrameInputShape>(c);
        dispatcher->installNativeEventFilter(m_frameShape.get());
    }
    m_through = window;
    m_throughOn = through;
    window->installEventFilter(this);
    m_frameShape->follow(xWindowOf(window), through);
}

void X11WindowSystem::bringBack(QWidget *window)
{
    xcb_connection_t *c = connectionOf(window);
    const uint32_t id = c ? xWindowOf(window) : 0;
    if (!id)
        return;
    xcb_map_window(c, id);
    const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    const std::vector<uint32_t> states = atomsOf(c, id, netWmState);
    for (const char *name :
         {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"}) {
        const xcb_atom_t state = internAtom(c, name);
        if (std::find(states.begin(), states.end(), state) != states.end())
            requestState(c, id, netWmState, state, false);
    }
    xcb_flush(c);
}

bool X11WindowSystem::eventFilter(QObject *watched, QEvent *event)
{
    // A widget's show event comes before Qt maps its window.
    if (event->type() == QEvent::Show && watched == m_desk) {
        if (xcb_connection_t *c = connectionOf(m_desk))
            prepareDeskWindow(c);
    }
    // Made anew, the window is framed anew: the new one is followed.
    if (event->type() == QEvent::Show && watched == m_through && m_frameShape)
        m_frameShape->follow(xWindowOf(m_through), m_throughOn);
    return WindowSystem::eventFilter(watched, event);
}

void X11WindowSystem::prepareDeskWindow(xcb_connection_t *c)
{
    QWidget *window = m_desk;
    const uint32_t id = xWindowOf(window);
    if (!id)
        return;
    const QByteArray windowManager = windowManagerName(c, firstRoot(c));
    m_deskSizeFixed = deskSizeFixed(windowManager);
    if (m_deskSizeFixed)
        fixSize(window, window->size());
    writeDeskHints(c, id, windowManager, m_deskTaskbarEntry);
    m_deskWatch->watch(id);
    if (placement(window) == Placement::ThroughWindowSystem && m_sway) {
        m_sway->mapping(id, toDevicePixels(window, window->pos()));
        // Only a bound on the wait for sway's word: it places every window it maps at once.
        QTimer::singleShot(kSwayPatienceMs, this, [this] {
            if (m_sway)
                m_sway->surelyPlaced();
        });
    }
    xcb_flush(c);
    m_deskPrepared = id;
    QTimer::singleShot(0, this, &X11WindowSystem::checkDeskWindowMade);
}

void X11WindowSystem::checkDeskWindowMade()
{
    xcb_connection_t *c = connectionOf(m_desk);
    const uint32_t id = c ? xWindowOf(m_desk) : 0;
    if (!id || id == m_deskPrepared)
        return;
    // Mapped already: asked of the window manager.
    m_deskPrepared = id;
    m_deskWatch->watch(id);
    requestDeskHints(c, id, m_deskTaskbarEntry);
    xcb_flush(c);
}

WindowSystem::Placement X11WindowSystem::placement(QWidget *window)
{
    if (!m_placement) {
        xcb_connection_t *c = connectionOf(window);
        m_placement = c ? findPlacement(c) : Placement::ByRequest;
    }
    return *m_placement;
}

WindowSystem::Placement X11WindowSystem::findPlacement(xcb_connection_t *c)
{
    const QByteArray windowManager = windowManagerName(c, firstRoot(c));
    if (windowManager == "Weston WM")
        return Placement::Never;
    if (windowManager != "wlroots wm")
        return Placement::ByRequest;
    const QString socket = qEnvironmentVariable("SWAYSOCK");
    if (socket.isEmpty())
        return Placement::ByRequest; // another compositor on wlroots
    m_swayIpc = std::make_unique<SwayIpc>();
    if (!m_swayIpc->connectTo(socket)) {
        std::fprintf(stderr, "ravix: sway's IPC does not answer at %s: the clock cannot place itself\n",
                     qPrintable(socket));
        return Placement::Never;
    }
    connect(m_swayIpc.get(), &SwayIpc::refused, this, [](const QString &error) {
        std::fprintf(stderr, "ravix: sway refused to place the clock: %s\n", qPrintable(error));
    });
    // Without sway's IPC nothing places the window any more.
    connect(m_swayIpc.get(), &SwayIpc::lost, this, [this] { m_placement = Placement::Never; });
    m_sway = std::make_unique<SwayPlacer>(
        [ipc = m_swayIpc.get()](const QByteArray &command) { ipc->run(command); });
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->installNativeEventFilter(m_sway.get());
    return Placement::ThroughWindowSystem;
}

} // namespace ravix
