#include "clockwindow.h"

#include "chime.h"
#include "clock.h"
#include "clockicon.h"
#include "datehint.h"
#include "facetext.h"
#include "icontray.h"
#include "motion.h"
#include "ravix_version.h"
#include "screen.h"
#include "tickschedule.h"
#include "windowsystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>

namespace ravix {

namespace {

const QString kCaption = QStringLiteral("ポラベル");
const QString kTitlePrefix = QStringLiteral("ポラベル ");

// The face asks for the classic Japanese proportional Gothic; fontconfig has no such
// family on Linux, so the list goes on to the IPA proportional Gothic and its kin.
const QStringList kFaceFamilies = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                   QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                                   QStringLiteral("sans-serif")};

// Inactive frame colour when the style draws inactive highlights like active ones.
const QColor kInactiveFallback(128, 128, 128);

constexpr int kHintDurationMs = 10000;
constexpr int kLabelMargin = 2;

enum class RowKind
{
    Command,
    Separator,
    Submenu
};
enum class Place
{
    Main,
    Programs
};

struct MenuRow
{
    const char *name;
    const char16_t *caption; // nullptr for separators
    RowKind kind;
    Place place;
    bool shown;
};

// The pop-up menu top to bottom; the rows in Programs make up N3's submenu. Qt menus
// have no column break, so a separator stands where the second column begins.
constexpr MenuRow kMenuRows[] = {
    {"SetIni", u"ポラベルの設定", RowKind::Command, Place::Main, true},
    {"N1", nullptr, RowKind::Separator, Place::Main, true},
    {"STimer", u"タイマー　スタート", RowKind::Command, Place::Main, true},
    {"N14", nullptr, RowKind::Separator, Place::Main, true},
    {"Exit1", u"ポラベルの終了", RowKind::Command, Place::Main, true},
    {"N15", nullptr, RowKind::Separator, Place::Main, true},
    {"QuitWindows", u"Windows の終了", RowKind::Command, Place::Main, true},
    {"ColumnBar", nullptr, RowKind::Separator, Place::Main, true},
    {"N3", u"外部ｱﾌﾟﾘｹｰｼｮﾝ", RowKind::Submenu, Place::Main, true},
    {"N4", u"メモ帳", RowKind::Command, Place::Programs, true},
    {"N5", u"ｴｸｽﾌﾟﾛｰﾗ", RowKind::Command, Place::Programs, true},
    {"N7", nullptr, RowKind::Separator, Place::Programs, true},
    {"N11", u"ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", RowKind::Command, Place::Programs, true},
    {"N10", nullptr, RowKind::Separator, Place::Programs, true},
    {"N6", u"ﾄﾞﾗｲﾌﾞｽﾍﾟｰｽ", RowKind::Command, Place::Programs, true},
    {"N8", u"ｽｷｬﾝﾃﾞｨｽｸ", RowKind::Command, Place::Programs, true},
    {"N9", u"デフラグ", RowKind::Command, Place::Programs, true},
    {"N13", nullptr, RowKind::Separator, Place::Programs, true},
    {"AP01", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP02", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP03", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP04", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP05", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP06", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP07", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP08", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP09", u"NONE", RowKind::Command, Place::Programs, false},
    {"AP10", u"NONE", RowKind::Command, Place::Programs, false},
    {"N2", nullptr, RowKind::Separator, Place::Main, true},
    {"AddApp", u"ｱﾌﾟﾘｹｰｼｮﾝ登録", RowKind::Command, Place::Main, true},
    {"N12", nullptr, RowKind::Separator, Place::Main, true},
    {"N16", u"メニューを閉じる", RowKind::Command, Place::Main, true},
};

// The built-in tool items and their separators: shown while any of the GAP switches in
// the mask (bit n-1 for GAPn) is not 0.
struct ToolRule
{
    const char *name;
    unsigned gapMask;
};
constexpr ToolRule kToolRules[] = {
    {"N4", 0b000001}, {"N5", 0b000010}, {"N7", 0b000011}, {"N11", 0b000100}, {"N10", 0b000100},
    {"N6", 0b001000}, {"N8", 0b010000}, {"N9", 0b100000}, {"N13", 0b111000},
};

QString programItemName(int slot)
{
    return QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0'));
}

// The stored colours hold red in the low byte.
QColor fromStoredColour(qint32 value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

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

TForm1::TForm1(SharedState &state, SettingsStore &store, const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_state(state),
      m_store(store), m_services(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setWindowIcon(clockIcon());
    QFont windowFont;
    windowFont.setFamilies(kFaceFamilies);
    windowFont.setPixelSize(12);
    setFont(windowFont);
    setAutoFillBackground(true);
    resize(106, 49);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Label1->move(kLabelMargin, kLabelMargin);
    // A right click on the face opens the window's menu.
    Label1->setContextMenuPolicy(Qt::NoContextMenu);
    Label1->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kChimeHoldOffMs);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);

    buildMenu();
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    // The menu takes the mouse, so the release that would end a drag never reaches the
    // face: opening the menu (from the face or the tray icon) ends the drag instead.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        if (m_state.runtime.Dragging == 1)
            endDrag();
    });
    connect(menuAction(QStringLiteral("Exit1")), &QAction::triggered, this, &TForm1::Exit1Click);

    const QString tracePath = qEnvironmentVariable("RAVIX_TRACE_FACE");
    if (!tracePath.isEmpty()) {
        m_faceTrace = std::make_unique<QFile>(tracePath);
        if (!m_faceTrace->open(QIODevice::WriteOnly | QIODevice::Append))
            m_faceTrace.reset();
    }

    // The tray icon is there before the settings are applied, with its own hint.
    createIconTray();
    FormCreate();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TForm1::tickNow);
    connect(&m_services.screen(), &ScreenInfo::changed, this, &TForm1::tickNow);
}

TForm1::~TForm1() = default;

QAction *TForm1::menuAction(const QString &objectName) const
{
    return PopupMenu1->findChild<QAction *>(objectName);
}

void TForm1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *programs = nullptr;
    for (const MenuRow &row : kMenuRows) {
        QMenu *menu = row.place == Place::Programs ? programs : PopupMenu1;
        Q_ASSERT(menu);
        QAction *action = nullptr;
        switch (row.kind) {
        case RowKind::Command:
            action = menu->addAction(QString::fromUtf16(row.caption));
            break;
        case RowKind::Separator:
            action = menu->addSeparator();
            break;
        case RowKind::Submenu:
            programs = menu->addMenu(QString::fromUtf16(row.caption));
            programs->setObjectName(QStringLiteral("N3Menu"));
            action = programs->menuAction();
            break;
        }
        action->setObjectName(QString::fromLatin1(row.name));
        action->setVisible(row.shown);
    }
    for (int slot = 1; slot <= kAppSlotCount; ++slot)
        menuAction(programItemName(slot))->setData(slot);
}

void TForm1::createIconTray()
{
    m_iconTray = new TIconTray(m_services.notificationArea(), this);
    // A desktop without a notification area still gets its clock: a failed registration
    // is told, never fatal.
    connect(m_iconTray, &TIconTray::registrationError, this, [this](const QString &message) {
        static QPointer<QMessageBox> shown;
        if (shown)
            return;
        shown = new QMessageBox(QMessageBox::Critical, kApplicationTitle, message, QMessageBox::Ok, this);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->open();
    });
    m_iconTray->setIcon(windowIcon());
    m_iconTray->setHint(kCaption);
    m_iconTray->setRBtnPopupMenu(PopupMenu1);
    m_iconTray->setLBtnPopupMenu(PopupMenu1);
    m_iconTray->loaded();
}

void TForm1::FormCreate()
{
    ClockSettings &s = m_state.settings;
    showHintsAtOnce();
    setToolTipDuration(kHintDurationMs);
    m_state.runtime.CountdownRunning = 0;
    m_state.runtime.DialogOpen = 0;
    WindowPos pos;
    m_store.LoadSettings(s, pos, m_state.apps);
    applyAppList();
    applyToolMenuRule();
    applyMotionPeriod();
    applyLabelLook();
    s.rebuildAlarmTimeText();
    applyWindowStyle();
    move(pos.Wx, pos.Wy);
    applyQuitWindowsRule();
    m_state.runtime.ExitMode = 0;
    setHintSwitch(s.Shint == 1 || s.Shint == 3);
    Timer1->start(0);
}

void TForm1::applyAppList()
{
    for (int slot = 1; slot <= kAppSlotCount; ++slot) {
        const AppEntry &entry = m_state.apps[size_t(slot - 1)];
        QAction *item = menuAction(programItemName(slot));
        if (entry.isEmptySlot()) {
            item->setVisible(false);
            continue;
        }
        // The title is shown as it stands: an ampersand is no mnemonic here.
        item->setText(QString(entry.title).replace(u'&', QStringLiteral("&&")));
        item->setVisible(true);
    }
}

void TForm1::applyToolMenuRule()
{
    for (const ToolRule &rule : kToolRules) {
        bool shown = false;
        for (int n = 1; n <= 6; ++n)
            shown = shown || ((rule.gapMask >> (n - 1)) & 1u && gap(m_state.settings, n) != 0);
        menuAction(QString::fromLatin1(rule.name))->setVisible(shown);
    }
}

void TForm1::applyQuitWindowsRule()
{
    menuAction(QStringLiteral("QuitWindows"))->setEnabled(m_state.settings.EW1 != 0);
}

void TForm1::applyLabelLook()
{
    const ClockSettings &s = m_state.settings;
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, fromStoredColour(s.CLBack));
    palette.setColor(QPalette::WindowText, fromStoredColour(s.CLLeter));
    Label1->setPalette(palette);
    QFont face = font();
    face.setFamilies(kFaceFamilies);
    face.setBold(true);
    // A size the font system cannot take leaves the face as it was.
    if (s.FSZ > 0)
        face.setPointSize(s.FSZ);
    else if (Label1->font().pointSize() > 0)
        face.setPointSize(Label1->font().pointSize());
    Label1->setFont(face);
    Label1->adjustSize();
}

void TForm1::applyWindowStyle()
{
    const qint32 aptop = m_state.settings.APTOP;
    if (aptop != 0 && aptop != 1)
        return;
    const bool above = aptop == 1;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above)
        return;
    // Qt hides a shown window while it changes its flags.
    const bool wasShown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, above);
    m_taskbarShown.reset();
    if (wasShown) {
        show();
        tickNow();
    }
}

void TForm1::applyMotionPeriod()
{
    keepMotionTimer(true);
}

void TForm1::keepMotionTimer(bool restart)
{
    const MotionTimer timer = motionTimer(m_state.settings, m_state.runtime);
    if (!timer.runs || m_closeStepDone) {
        // Asleep until the tick finds that the settings let the window move again.
        Timer3->stop();
        Timer3->setInterval(timer.periodMs);
    } else if (restart || !Timer3->isActive() || Timer3->interval() != timer.periodMs) {
        Timer3->start(timer.periodMs);
    }
}

void TForm1::setHintSwitch(bool on)
{
    m_hintSwitch = on;
    const QString shown = on ? m_hintText : QString();
    if (toolTip() != shown)
        setToolTip(shown);
}

void TForm1::tickNow()
{
    if (Timer1->isActive())
        Timer1Timer();
}

void TForm1::setVisibleTracked(bool visible)
{
    setVisible(visible);
    // The window manager forgets a withdrawn window's state.
    m_taskbarShown.reset();
}

void TForm1::Timer1Timer()
{
    if (m_closeStepDone)
        return;
    const ClockSettings &s = m_state.settings;
    if (s.TimeType1 == 2 && isVisible())
        setVisibleTracked(false);
    else if (s.TimeType1 < 2 && !isVisible())
        setVisibleTracked(true);

    const QDateTime now = m_services.clock().now();
    const qint64 uptimeMs = m_services.clock().uptimeMs();
    const QString face = faceText(s, now.time(), uptimeMs);
    applyFrameColour();
    setTaskbar(face);
    setFace(face);
    if (s.Shint > 0)
        setDateHint(now.date());
    fitToLabel();
    if (chimeStep)
        chimeStep(now, uptimeMs);
    clampToScreen();

    if (m_closeStepDone || m_state.runtime.Dragging != 0)
        return;
    keepMotionTimer(false);
    const bool showsMilliseconds =
        s.TimeType1 == 0 && (s.TimeType2 == 0 || s.TimeType2 == 1) && s.TimeType3 == 2 && isVisible();
    Timer1->start(msUntilNextTick(now.time().msecsSinceStartOfDay(), uptimeMs, s.TimeType1 == 1,
                                  otherBaseChimes(s, m_state.runtime), showsMilliseconds));
}

void TForm1::applyFrameColour()
{
    const QPalette system = QGuiApplication::palette();
    QColor colour = system.color(QPalette::Active, QPalette::Highlight);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        const QColor inactive = system.color(QPalette::Inactive, QPalette::Highlight);
        colour = inactive == colour ? kInactiveFallback : inactive;
    }
    if (m_frameColour == colour)
        return;
    m_frameColour = colour;
    QPalette own = palette();
    own.setColor(QPalette::Window, colour);
    setPalette(own);
}

void TForm1::setTaskbar(const QString &face)
{
    const qint32 ibar = m_state.settings.Ibar;
    if (ibar != 0 && ibar != 1)
        return;
    const bool shown = ibar == 1;
    if (m_taskbarShown != shown) {
        m_services.windowSystem().setTaskbarEntry(this, shown);
        m_taskbarShown = shown;
    }
    if (shown) {
        const QString title = kTitlePrefix + face;
        if (m_title != title) {
            setWindowTitle(title);
            m_title = title;
        }
    }
}

void TForm1::setFace(const QString &face)
{
    if (m_face == face)
        return;
    m_face = face;
    Label1->setText(face);
    Label1->adjustSize();
    traceFace(face);
}

void TForm1::traceFace(const QString &face)
{
    if (!m_faceTrace)
        return;
    m_faceTrace->write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + face.toUtf8() + '\n');
    m_faceTrace->flush();
}

void TForm1::setDateHint(const QDate &date)
{
    const ClockSettings &s = m_state.settings;
    const DateHintKey key{date, s.YMD1, s.YMD2, s.YMD3};
    if (m_dateHintKey != key) {
        m_dateHint = dateHintText(s, date);
        m_dateHintKey = key;
    }
    if (s.Shint == 1 || s.Shint == 3) {
        m_hintText = m_dateHint;
        setHintSwitch(m_hintSwitch);
    }
    // The commit may have put the tray's own hint back in between, hence the second check.
    if ((s.Shint == 2 || s.Shint == 3) && m_iconTray &&
        (m_trayHint != m_dateHint || m_iconTray->Hint() != m_trayHintStored)) {
        m_iconTray->setHint(m_dateHint);
        m_trayHint = m_dateHint;
        m_trayHintStored = m_iconTray->Hint();
    }
}

void TForm1::fitToLabel()
{
    const QSize wanted = Label1->size() + QSize(2 * kLabelMargin, 2 * kLabelMargin);
    if (size() != wanted)
        resize(wanted);
}

void TForm1::clampToScreen()
{
    const QRect screen = m_services.screen().primaryGeometry();
    if (screen.isEmpty())
        return;
    // The steps work in the primary screen's own coordinates, which on a desktop of several
    // screens need not start at (0, 0).
    const ScreenPoint p =
        ClampToScreen(x() - screen.x(), y() - screen.y(), width(), height(), screen.width(), screen.height());
    const QPoint target(p.x + screen.x(), p.y + screen.y());
    if (target != pos())
        move(target);
}

void TForm1::Timer3Timer()
{
    // Without a screen there is nothing to move across.
    const QRect screen = m_services.screen().primaryGeometry();
    if (screen.isEmpty())
        return;
    ClockRuntime &rt = m_state.runtime;
    const MotionResult r = MotionStep(x() - screen.x(), y() - screen.y(), width(), height(), screen.width(),
                                      screen.height(), m_state.settings, rt.BounceDirX, rt.BounceDirY);
    rt.BounceDirX = r.BounceDirX;
    rt.BounceDirY = r.BounceDirY;
    const QPoint target(r.x + screen.x(), r.y + screen.y());
    if (target != pos())
        move(target);
    // A bounce turns past the edge; the next tick puts the window back on it before the
    // next step, as it would if the tick ran continuously.
    if (!screen.contains(QRect(target, size())) && Timer1->isActive())
        Timer1->start(0);
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Label1MouseDown(Qt::MouseButton button, int labelX, int labelY)
{
    ClockRuntime &rt = m_state.runtime;
    if (button != Qt::LeftButton || rt.Dragging != 0)
        return;
    Timer1->stop();
    Timer3->stop();
    rt.DragStartX = labelX;
    rt.DragStartY = labelY;
    rt.Dragging = 1;
}

void TForm1::Label1MouseMove(int labelX, int labelY)
{
    const ClockRuntime &rt = m_state.runtime;
    if (rt.Dragging != 1)
        return;
    move(x() + labelX - rt.DragStartX, y() + labelY - rt.DragStartY);
}

void TForm1::Label1MouseUp(Qt::MouseButton, int labelX, int labelY)
{
    if (m_state.runtime.Dragging != 1)
        return;
    Label1MouseMove(labelX, labelY);
    endDrag();
}

void TForm1::endDrag()
{
    m_state.runtime.Dragging = 0;
    if (m_closeStepDone)
        return;
    Timer1->start(0);
    applyMotionPeriod();
}

void TForm1::Label1DblClick()
{
    Q_EMIT exitWindowsRequested();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Label1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        Label1MouseDown(e->button(), p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click: the double-click command, then the press.
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton)
            Label1DblClick();
        Label1MouseDown(e->button(), p.x(), p.y());
        break;
    }
    case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        Label1MouseMove(p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        Label1MouseUp(e->button(), p.x(), p.y());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        tickNow();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    const bool first = !m_closeStepDone;
    FormCloseQuery();
    event->accept();
    if (first)
        Q_EMIT closed();
}

void TForm1::FormCloseQuery()
{
    if (m_closeStepDone)
        return;
    m_closeStepDone = true;
    delete m_iconTray;
    m_iconTray = nullptr;
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    saveWithPosition();
}

void TForm1::commitSessionData()
{
    if (!m_closeStepDone)
        saveWithPosition();
}

void TForm1::saveWithPosition()
{
    // A hidden clock stores nothing.
    if (m_state.settings.TimeType1 >= 2)
        return;
    const StoreResult saved = m_store.SaveSettings(m_state.settings, x(), y());
    // The close goes on: what could not be saved is told, not silently lost.
    if (!saved)
        QMessageBox::critical(nullptr, kApplicationTitle, saved.message);
}

} // namespace ravix
