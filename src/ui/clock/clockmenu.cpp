#include "clockmenu.h"

#include "countdown.h"
#include "menuplacement.h"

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
    {"STimer", kTimerStartText, RowKind::Command, Place::Main, true},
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
    unsigned switchMask;
};
constexpr ToolRule kToolRules[] = {
    {"N4", 0b000001}, {"N5", 0b000010}, {"N7", 0b000011}, {"N11", 0b000100}, {"N10", 0b000100},
    {"N6", 0b001000}, {"N8", 0b010000}, {"N9", 0b100000}, {"N13", 0b111000},
};

} // namespace

ClockMenu::ClockMenu(QWidget *window) : QObject(window), m_menu(new QMenu(window))
{
    setObjectName(QStringLiteral("ClockMenu"));
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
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
            action = programs->menuAction();
            break;
        }
        action->setObjectName(QString::fromLatin1(row.name));
        action->setVisible(row.shown);
    }
    for (int slot = 1; slot <= kAppSlotCount; ++slot)
        item(programItemName(slot))->setData(slot);
    keepInsideWorkArea(m_menu);
}

QAction *ClockMenu::item(const QString &name) const
{
    return m_menu->findChild<QAction *>(name);
}

QString ClockMenu::programItemName(int slot)
{
    return QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0'));
}

int ClockMenu::programSlot(const QAction *item)
{
    bool ok = false;
    const int slot = item ? item->data().toInt(&ok) : 0;
    return ok && slot >= 1 && slot <= kAppSlotCount ? slot : 0;
}

void ClockMenu::applyTools(const ClockSettings &settings)
{
    for (const ToolRule &rule : kToolRules) {
        bool shown = false;
        for (int n = 1; n <= 6; ++n)
            shown = shown || ((rule.switchMask >> (n - 1)) & 1u && toolSwitch(settings, n) != 0);
        item(QString::fromLatin1(rule.name))->setVisible(shown);
    }
}

void ClockMenu::applyExitItem(const ClockSettings &settings)
{
    item(QStringLiteral("QuitWindows"))->setEnabled(settings.exitCommandEnabled != 0);
}

void ClockMenu::applyPrograms(const AppList &apps)
{
    for (int slot = 1; slot <= kAppSlotCount; ++slot) {
        const AppEntry &entry = apps[size_t(slot - 1)];
        QAction *program = item(programItemName(slot));
        if (entry.isEmptySlot()) {
            program->setVisible(false);
            continue;
        }
        // The title is shown as it stands: an ampersand is no mnemonic here.
        program->setText(QString(entry.title).replace(u'&', QStringLiteral("&&")));
        program->setVisible(true);
    }
}

void ClockMenu::setCountdownCaption(const QString &caption)
{
    item(QStringLiteral("STimer"))->setText(caption);
}

} // namespace ravix
