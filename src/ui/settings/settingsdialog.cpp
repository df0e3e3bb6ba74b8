/*
 * Holds the settings pages in one tabbed window and moves values between the live settings, the
 * working copy and the pages. Each activation reloads the pages from the live settings. A commit
 * checks the numbers, asks a page's question if there is one, makes the working copy live and lets
 * the clock apply it. The rest waits for the store's result: settingsStored then has the pages do
 * their work outside the settings, and stays, closes or ends the clock. A single-shot timer
 * meanwhile keeps the status of the shown page up to date.
 */
#include "settingsdialog.h"

#include "activationwatch.h"
#include "clock.h"
#include "clockwindow.h"
#include "countdownpage.h"
#include "desktoppage.h"
#include "dialogfont.h"
#include "displaypage.h"
#include "elapsedchimepage.h"
#include "hourlychimepage.h"
#include "motionpage.h"
#include "onedialog.h"
#include "opendialog.h"
#include "otherpage.h"
#include "ravix_version.h"
#include "versionpage.h"
#include "windowsystem.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace ravix {

namespace {

// The button column stands right of the tabs, which end at 8 + 401 = 409.
constexpr int kButtonLeft = 424;
const QSize kButtonSize(97, 25);

// Eight captions in 401 pixels: tabs with narrower side margins than the style's own, so
// that every one stays in sight without scroll arrows.
class NarrowTabsStyle final : public QProxyStyle
{
public:
    // Changes one metric, the extra width of a tab around its caption; the others come from the
    // underlying style.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

SettingsDialog::SettingsDialog(SharedState &state, const Services &services, ClockWindow &clock,
                               ChimeController &chimes, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_services(services), m_clock(clock)
{
    setObjectName(QStringLiteral("TForm2"));
    // Closing deletes the dialog and its pages. Nothing may keep a plain pointer to it past
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ポラベル - 設定"));
    setFont(dialogFont());
    setFixedSize(527, 462);

    // One open-file dialog for every page that loads a WAVE file, so that each use starts
    // from the file chosen last. Name filters match regardless of case. A typed name is
    // taken as it stands, whether or not such a file exists yet: the chimes play what is
    // there when they sound.
    m_fileDialog = makeOpenDialog(this, QFileDialog::AnyFile, {QStringLiteral("*.WAV")});
    m_colourDialog = new QColorDialog(this);
    m_colourDialog->setObjectName(QStringLiteral("ColorDialog1"));
    m_colourDialog->setOption(QColorDialog::DontUseNativeDialog);

    m_tabSheet = new QTabWidget(this);
    m_tabSheet->setObjectName(QStringLiteral("TabSheet"));
    m_tabSheet->setGeometry(8, 6, 401, 449);
    QTabBar *tabs = m_tabSheet->tabBar();
    tabs->setObjectName(QStringLiteral("TabSheetTabs"));
    auto *narrow = new NarrowTabsStyle;
    // setStyle does not take ownership, so the tab bar is made the parent and deletes the style
    // with itself. The style is set on the tab bar alone, which leaves the pages' look as it is.
    narrow->setParent(tabs);
    tabs->setStyle(narrow);
    // Every tab stays in sight: no scroll arrows.
    m_tabSheet->setUsesScrollButtons(false);
    m_tabSheet->setElideMode(Qt::ElideNone);

    const SettingsPageContext context{m_state, m_services, chimes, m_clock.motion(), m_fileDialog};
    // The pages are made without a parent; addTab hands them to the tab widget. The order here is
    // the order of the tabs and also of m_pages, so it decides which page loads, asks or commits
    // first.
    const QList<std::pair<SettingsPage *, QString>> pages = {
        {new MotionPage(context), QStringLiteral("動き")},
        {new DisplayPage(context, m_colourDialog), QStringLiteral("表示")},
        {new HourlyChimePage(context), QStringLiteral("時報")},
        {new ElapsedChimePage(context), QStringLiteral("経過時報")},
        {new CountdownPage(context), QStringLiteral("タイマー")},
        {new OtherPage(context), QStringLiteral("その他")},
        {new DesktopPage(context, m_colourDialog), QStringLiteral("デスクトップ")},
        {new VersionPage(context), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")},
    };
    for (const auto &[page, caption] : pages) {
        m_tabSheet->addTab(page, caption);
        m_pages << page;
        // A hidden page's change is skipped, because turning to that page refreshes it anyway.
        // Before the first reload m_statusRuns is false, so a signal raised while the pages are
        // being filled starts nothing.
        connect(page, &SettingsPage::statusChanged, this, [this, page = page] {
            if (m_statusRuns && m_tabSheet->currentWidget() == page)
                refreshShownStatus();
        });
    }

    struct ButtonRow
    {
        const char *name;
        const char16_t *caption;
        int top;
        void (SettingsDialog::*handler)();
    };
    static constexpr ButtonRow kButtons[] = {
        {"Button2", u"Ｏ   Ｋ", 32, &SettingsDialog::okClicked},
        {"Button1", u"更　　新", 80, &SettingsDialog::updateClicked},
        {"Button7", u"キャンセル", 128, &SettingsDialog::cancelClicked},
        {"Button17", u"時計を終了", 424, &SettingsDialog::endClockClicked},
    };
    for (const ButtonRow &row : kButtons) {
        auto *button = new QPushButton(QString::fromUtf16(row.caption), this);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setGeometry(QRect(QPoint(kButtonLeft, row.top), kButtonSize));
        connect(button, &QPushButton::clicked, this, row.handler);
    }
    // Enter presses the button that has the focus, as Space does.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);

    // Esc is Cancel; Ctrl+Tab and Ctrl+Shift+Tab go through the pages from anywhere.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &SettingsDialog::cancelClicked);
    const auto turnPage = [this](int by) {
        const int count = m_tabSheet->count();
        // Adding count keeps the sum from going negative: from page 0 back by one is (0 - 1 + 8) %
        // 8 = 7, and from page 7 on by one is (7 + 1 + 8) % 8 = 0.
        m_tabSheet->setCurrentIndex((m_tabSheet->currentIndex() + by + count) % count);
    };
    auto *next = new QShortcut(this);
    next->setKeys(QKeySequence::NextChild);
    connect(next, &QShortcut::activated, this, [turnPage] { turnPage(1); });
    auto *previous = new QShortcut(this);
    previous->setKeys(QKeySequence::PreviousChild);
    connect(previous, &QShortcut::activated, this, [turnPage] { turnPage(-1); });

    m_timeTimer = new QTimer(this);
    m_timeTimer->setObjectName(QStringLiteral("TimeTimer"));
    // Each refresh decides anew when the next one is due, so the timer must not repeat by itself.
    m_timeTimer->setSingleShot(true);
    m_timeTimer->setTimerType(Qt::PreciseTimer);
    connect(m_timeTimer, &QTimer::timeout, this, &SettingsDialog::refreshShownStatus);
    // A page shown anew shows its status at once.
    connect(m_tabSheet, &QTabWidget::currentChanged, this, [this] {
        if (m_statusRuns)
            refreshShownStatus();
    });

    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &SettingsDialog::reload);
    connect(&m_clock.storeSaver(), &StoreSaver::settingsStored, this, &SettingsDialog::settingsStored);
    centreOnScreen(this);
}

void SettingsDialog::reload()
{
    // Changes that were not committed end here: the working copy goes back to the live settings.
    const ClockSettings &live = m_state.settings;
    for (SettingsPage *page : std::as_const(m_pages))
        page->loadControls(live);
    // This must stand between the two passes. Setting controls in loadControls can raise handlers
    // that write the working copy, and the copy replaces those writes with the live values;
    // loadShown then reads the result.
    copyToPending(live, m_state.pending);
    for (SettingsPage *page : std::as_const(m_pages))
        page->loadShown(live);
    m_statusRuns = true;
    refreshShownStatus();
}

void SettingsDialog::refreshShownStatus()
{
    auto *page = qobject_cast<SettingsPage *>(m_tabSheet->currentWidget());
    // The page answers with the milliseconds until its status changes next, or with nothing when
    // no further refresh is needed.
    const std::optional<int> next =
        page ? page->refreshStatus(m_services.clock().now(), m_services.clock().uptimeMs()) : std::nullopt;
    // At least 1, so that an answer of 0 or less does not make the timer fire without a pause.
    if (next)
        m_timeTimer->start(std::max(*next, 1));
    else
        m_timeTimer->stop();
}

// True means that the settings are live, not that they are stored. False means that nothing was
// changed: a number was refused or a question has been opened.
bool SettingsDialog::commit(AfterCommit then)
{
    if (refuseNotWhole())
        return false;
    if (askBeforeCommit(then))
        return false;
    (void)commitPending(m_state.pending, m_state.settings); // every number is whole: checked above
    // While an earlier save is still awaited, its wish is kept if it is the greater one. The order
    // of the enumerators in AfterCommit therefore matters.
    m_afterCommit = m_commitSave.awaited() ? std::max(m_afterCommit, then) : then;
    // The wait begins before the clock is told, so a result that came during that call would
    // already be expected.
    m_commitSave.begin();
    m_clock.applyCommittedSettings();
    return true;
}

void SettingsDialog::settingsStored(const StoreResult &result, bool liveChanged)
{
    // What the clock stored holds values that another program wrote: the pages show them.
    if (liveChanged)
        reload();
    // The signal belongs to the clock's saver and is not limited to commits made here. Without
    // this test another store could act on an old m_afterCommit and close the dialog.
    if (!m_commitSave.ended(this, m_clock.storeSaver(), result))
        return;
    // The first page that fails ends the round: later pages are not called, and the dialog stays
    // open even after OK. The settings themselves are live by then.
    for (SettingsPage *page : std::as_const(m_pages))
        if (!page->commitOutsideSettings())
            return;
    switch (m_afterCommit) {
    case AfterCommit::Stay:
        break;
    case AfterCommit::CloseDialog:
        close();
        break;
    case AfterCommit::EndClock:
        // The clock's close stores the settings once more and ends the program.
        m_clock.close();
        break;
    }
}

bool SettingsDialog::askBeforeCommit(AfterCommit then)
{
    // A yes calls commit again, which comes through here a second time. The flag lets that pass go
    // by and is cleared at once, so that it does not also answer a later question.
    if (m_questionAnswered) {
        m_questionAnswered = false;
        return false;
    }
    QString question;
    for (SettingsPage *page : std::as_const(m_pages)) {
        // At most one question is put, that of the first page in tab order that has one.
        question = page->commitQuestion();
        if (!question.isEmpty())
            break;
    }
    if (question.isEmpty())
        return false;
    // The box blocks nothing but the dialog; the commit goes ahead on a yes alone.
    auto *box =
        new QMessageBox(QMessageBox::Question, kApplicationTitle, question, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("CommitQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *yes = box->addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("CommitQuestionYes"));
    QPushButton *no = box->addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("CommitQuestionNo"));
    // Enter and Esc both lead to no, so a key pressed too quickly does not commit.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    m_services.windowSystem().keepCloseBoxOnly(box);
    // The wish is captured by value because the box is answered long after this call has returned;
    // the second commit then does what the first was asked to do.
    connect(box, &QMessageBox::finished, this, [this, box, yes, then] {
        if (box->clickedButton() != yes)
            return;
        m_questionAnswered = true;
        commit(then);
    });
    // Returns at once. The true below holds the commit back, and the handler above takes it up
    // again.
    box->open();
    return true;
}

// True when the commit must stop. Only the first faulty field is told; the next one comes up at
// the next try.
bool SettingsDialog::refuseNotWhole()
{
    const QStringList notWhole = notWholeFields(m_state.pending);
    if (notWhole.isEmpty())
        return false;
    const QString field = notWhole.first();
    QString text;
    // The check gives only field names, so the text as the user typed it is looked up in the
    // working copy for the message.
    for (const SettingField &f : settingFields())
        if (f.valueName() == field)
            text = (m_state.pending.*f.pendingNumber).toText();
    // The edit that holds the text gets the focus, on its page, before the message.
    for (SettingsPage *page : std::as_const(m_pages)) {
        if (QWidget *edit = page->editFor(field)) {
            // The page is turned first, since an edit on a hidden page cannot take the focus yet.
            m_tabSheet->setCurrentWidget(page);
            edit->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    tellNotWhole(this, text);
    return true;
}

void SettingsDialog::okClicked()
{
    (void)commit(AfterCommit::CloseDialog);
}

void SettingsDialog::updateClicked()
{
    (void)commit(AfterCommit::Stay);
}

void SettingsDialog::cancelClicked()
{
    // The live settings need no undoing: changes reach them from the working copy only through
    // commit.
    close();
}

void SettingsDialog::endClockClicked()
{
    (void)commit(AfterCommit::EndClock);
}

void SettingsDialog::stopTimers()
{
    // Cleared before the pages stop, so that a statusChanged raised on the way cannot start the
    // timer again.
    m_statusRuns = false;
    m_timeTimer->stop();
    for (SettingsPage *page : std::as_const(m_pages))
        page->stop();
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // Cancel, OK and the window's close box all come through here. The deletion follows later, so
    // the timers are stopped now and do not tick in between.
    stopTimers();
    event->accept();
}

} // namespace ravix
