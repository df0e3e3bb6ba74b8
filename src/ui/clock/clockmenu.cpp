/*
 * Builds the pop-up menu from one table and later changes its items in place. The constructor
 * makes one action for each row and appends it to m_rows, so a row's index in kMenuRows is also
 * its action's index in m_rows. The accessors rest on this: rowOf turns a role into an index, and
 * the action is taken from there. A check at build time makes sure that these lookups find their
 * rows. The apply methods set only visibility, text, check mark or enabling; what an item does is
 * connected elsewhere, to its action.
 */
#include "clockmenu.h"

#include "menuplacement.h"
#include "settingmeanings.h"

#include <QAction>
#include <QMenu>

namespace ravix {

namespace {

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
// What the clock's code reaches an item by.
enum class Role
{
    None,
    Settings,
    Countdown,
    EndClock,
    ExitSystem,
    Registration,
    ClickThrough,
    Tool,   // the built-in tool of the row
    Program // the next registered program's slot
};

// Rows may be moved or added freely as long as the Submenu row stands before the first row in
// Programs, because the constructor needs the submenu to put them in.
struct MenuRow
{
    const char *name;
    const char16_t *caption; // nullptr for separators
    RowKind kind;
    Place place;
    bool shown;
    Role role = Role::None;
    // Holds a value in every row, so it counts only together with Role::Tool.
    Tool tool = {};
    // A built-in tool's item or separator: shown while any of the GAP switches in the mask
    // (bit n-1 for GAPn) is not 0. 0 for the other items.
    unsigned toolMask = 0;
};

// The pop-up menu top to bottom; the rows in Programs make up N3's submenu. Qt menus
// have no column break, so a separator stands where the second column begins.
constexpr MenuRow kMenuRows[] = {
    {"SetIni", u"ポラベルの設定", RowKind::Command, Place::Main, true, Role::Settings},
    {"N1", nullptr, RowKind::Separator, Place::Main, true},
    {"STimer", kTimerStartText, RowKind::Command, Place::Main, true, Role::Countdown},
    {"N14", nullptr, RowKind::Separator, Place::Main, true},
    {"Exit1", u"ポラベルの終了", RowKind::Command, Place::Main, true, Role::EndClock},
    {"N15", nullptr, RowKind::Separator, Place::Main, true},
    {"QuitWindows", u"Windows の終了", RowKind::Command, Place::Main, true, Role::ExitSystem},
    {"ColumnBar", nullptr, RowKind::Separator, Place::Main, true},
    {"N3", u"外部ｱﾌﾟﾘｹｰｼｮﾝ", RowKind::Submenu, Place::Main, true},
    {"N4", u"メモ帳", RowKind::Command, Place::Programs, true, Role::Tool, Tool::Notepad, 0b000001},
    {"N5", u"ｴｸｽﾌﾟﾛｰﾗ", RowKind::Command, Place::Programs, true, Role::Tool, Tool::Explorer, 0b000010},
    {"N7", nullptr, RowKind::Separator, Place::Programs, true, Role::None, {}, 0b000011},
    {"N11", u"ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", RowKind::Command, Place::Programs, true, Role::Tool, Tool::ControlPanel, 0b000100},
    {"N10", nullptr, RowKind::Separator, Place::Programs, true, Role::None, {}, 0b000100},
    {"N6", u"ﾄﾞﾗｲﾌﾞｽﾍﾟｰｽ", RowKind::Command, Place::Programs, true, Role::Tool, Tool::DriveSpace, 0b001000},
    {"N8", u"ｽｷｬﾝﾃﾞｨｽｸ", RowKind::Command, Place::Programs, true, Role::Tool, Tool::ScanDisk, 0b010000},
    {"N9", u"デフラグ", RowKind::Command, Place::Programs, true, Role::Tool, Tool::Defrag, 0b100000},
    {"N13", nullptr, RowKind::Separator, Place::Programs, true, Role::None, {}, 0b111000},
    {"AP01", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP02", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP03", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP04", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP05", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP06", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP07", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP08", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP09", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"AP10", u"NONE", RowKind::Command, Place::Programs, false, Role::Program},
    {"N2", nullptr, RowKind::Separator, Place::Main, true},
    {"AddApp", u"ｱﾌﾟﾘｹｰｼｮﾝ登録", RowKind::Command, Place::Main, true, Role::Registration},
    {"N12", nullptr, RowKind::Separator, Place::Main, true},
    {"ClickThroughItem", u"マウス操作を透過する", RowKind::Command, Place::Main, true, Role::ClickThrough},
    {"N16", u"メニューを閉じる", RowKind::Command, Place::Main, true},
};

// The row of the n-th item (from 0) that has the role, and for a tool's item the tool;
// checked when the program is built.
constexpr qsizetype rowOf(Role role, int n = 0, Tool tool = {})
{
    for (qsizetype row = 0; row < qsizetype(std::size(kMenuRows)); ++row) {
        const MenuRow &r = kMenuRows[row];
        // n goes down only at rows that match, as && stops before it otherwise. For Role::Program
        // and n = 2, AP01 and AP02 take n to 0 and AP03's row is returned.
        if (r.role == role && (role != Role::Tool || r.tool == tool) && n-- == 0)
            return row;
    }
    // Fewer than n + 1 rows match. The accessors don't test for this; everyRoleHasItsRow rules it
    // out for the arguments they may pass.
    return -1;
}

// Each single role and each tool must have exactly one row, and the program slots exactly
// kAppSlotCount. A new role with an accessor of its own belongs in the list below, or its missing
// row goes unnoticed until the menu is used.
constexpr bool everyRoleHasItsRow()
{
    for (Role role : {Role::Settings, Role::Countdown, Role::EndClock, Role::ExitSystem, Role::Registration,
                      Role::ClickThrough})
        if (rowOf(role) < 0 || rowOf(role, 1) >= 0)
            return false;
    for (int tool = 0; tool < kToolCount; ++tool)
        if (rowOf(Role::Tool, 0, Tool(tool)) < 0 || rowOf(Role::Tool, 1, Tool(tool)) >= 0)
            return false;
    return rowOf(Role::Program, kAppSlotCount - 1) >= 0 && rowOf(Role::Program, kAppSlotCount) < 0;
}
static_assert(everyRoleHasItsRow());

} // namespace

// The QMenu is a child of the window, not of this object; both are deleted with the window.
ClockMenu::ClockMenu(QWidget *window) : QObject(window), m_menu(new QMenu(window))
{
    setObjectName(QStringLiteral("ClockMenu"));
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Null until the Submenu row has been reached.
    QMenu *programs = nullptr;
    for (const MenuRow &row : kMenuRows) {
        QMenu *menu = row.place == Place::Programs ? programs : m_menu;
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
            // Each separator here has its own rule; Qt would hide one that ends the
            // submenu (no program registered) or follows another.
            programs->setSeparatorsCollapsible(false);
            // The submenu is represented by its own action, so that this row too has an entry in
            // m_rows.
            action = programs->menuAction();
            break;
        }
        action->setObjectName(QString::fromLatin1(row.name));
        action->setVisible(row.shown);
        // Done for every row, separators and hidden items included; skipping one would shift all
        // later lookups.
        m_rows << action;
    }
    // The slot travels with the action, where programSlot reads it back; no other item is given
    // data here.
    for (int slot = 1; slot <= kAppSlotCount; ++slot)
        programAction(slot)->setData(slot);
    // A checkable item flips on a click and triggered carries its new state, which the window's
    // setClickThrough takes as its argument.
    clickThroughAction()->setCheckable(true);
    keepInsideWorkArea(m_menu);
}

QAction *ClockMenu::settingsAction() const
{
    return m_rows[rowOf(Role::Settings)];
}

QAction *ClockMenu::countdownAction() const
{
    return m_rows[rowOf(Role::Countdown)];
}

QAction *ClockMenu::endClockAction() const
{
    return m_rows[rowOf(Role::EndClock)];
}

QAction *ClockMenu::exitSystemAction() const
{
    return m_rows[rowOf(Role::ExitSystem)];
}

QAction *ClockMenu::registrationAction() const
{
    return m_rows[rowOf(Role::Registration)];
}

QAction *ClockMenu::clickThroughAction() const
{
    return m_rows[rowOf(Role::ClickThrough)];
}

void ClockMenu::applyClickThrough(const ClockSettings &settings)
{
    // setChecked emits toggled but not triggered, so showing the setting here does not run the
    // window's setClickThrough again.
    clickThroughAction()->setChecked(clickThrough(settings));
}

QAction *ClockMenu::toolAction(Tool tool) const
{
    return m_rows[rowOf(Role::Tool, 0, tool)];
}

QAction *ClockMenu::programAction(int slot) const
{
    // Slots count from 1 and rowOf from 0: slot 3 asks for n = 2, which is AP03. The caller must
    // keep to the range, as the assertion is gone from release builds.
    Q_ASSERT(slot >= 1 && slot <= kAppSlotCount);
    return m_rows[rowOf(Role::Program, slot - 1)];
}

int ClockMenu::programSlot(const QAction *item)
{
    // Stays false for a null item, and toInt leaves it false for an item without data; both give
    // slot 0.
    bool ok = false;
    const int slot = item ? item->data().toInt(&ok) : 0;
    return ok && slot >= 1 && slot <= kAppSlotCount ? slot : 0;
}

void ClockMenu::applyTools(const ClockSettings &settings)
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const unsigned mask = kMenuRows[row].toolMask;
        // Items without a mask keep their visibility; that of the program items belongs to
        // applyPrograms.
        if (mask == 0)
            continue;
        bool shown = false;
        // Bit n-1 stands for switch n. N13 has 0b111000, so switches 1 to 3 meet a 0 bit and are
        // passed over, and any of 4 to 6 that is not 0 shows the separator.
        for (int n = 1; n <= kToolCount; ++n)
            shown = shown || ((mask >> (n - 1)) & 1u && toolSwitch(settings, n) != 0);
        m_rows[row]->setVisible(shown);
    }
}

void ClockMenu::applyExitItem(const ClockSettings &settings)
{
    // The item is greyed, not hidden; any value but 0 enables it.
    exitSystemAction()->setEnabled(settings.exitCommandEnabled != 0);
}

void ClockMenu::applyPrograms(const AppList &apps)
{
    for (int slot = 1; slot <= kAppSlotCount; ++slot) {
        // Slot 1 is the list's element 0.
        const AppEntry &entry = apps[size_t(slot - 1)];
        QAction *program = programAction(slot);
        if (entry.isEmptySlot()) {
            // Only hidden: the old title and the slot number stay on the action, and the title is
            // replaced before the item is shown again.
            program->setVisible(false);
            continue;
        }
        // The title is shown as it stands: an ampersand is no mnemonic here.
        program->setText(QString(entry.title).replace(u'&', QStringLiteral("&&")));
        program->setVisible(true);
    }
}

void ClockMenu::showCountdown(bool running)
{
    // Items are found by role, never by caption, so changing the text does not affect
    // countdownAction.
    countdownAction()->setText(running ? kTimerStopCaption : kTimerStartCaption);
}

} // namespace ravix
