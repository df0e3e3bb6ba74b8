#include "otherpage.h"

#include "autostart.h"
#include "pagecontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace ravix {

namespace {

// Each box switches one field between 0 and 1: the three window boxes on the page, the
// six tools in GroupBox5, in two rows of three.
struct BoxRow
{
    const char *name;
    const char16_t *caption;
    bool tool;
    QPoint at;
    BoundSetting setting;
};
constexpr BoxRow kBoxRows[] = {
    {"AppTop",
     u"時計を常に手前に表示する",
     false,
     {12, 10},
     {&ClockSettings::stayOnTop, &PendingSettings::stayOnTop}},
    {"IconBar",
     u"ﾀｽｸﾊﾞｰにｱｲｺﾝを表示する",
     false,
     {12, 32},
     {&ClockSettings::taskbarEntry, &PendingSettings::taskbarEntry}},
    {"ExWin",
     u"Windows 終了メニューを有効にする",
     false,
     {12, 54},
     {&ClockSettings::exitCommandEnabled, &PendingSettings::exitCommandEnabled}},
    {"GAP1", u"メモ帳", true, {14, 24}, {&ClockSettings::showNotepad, &PendingSettings::showNotepad}},
    {"GAP2", u"ｴｸｽﾌﾟﾛｰﾗ", true, {134, 24}, {&ClockSettings::showExplorer, &PendingSettings::showExplorer}},
    {"GAP3",
     u"ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ",
     true,
     {254, 24},
     {&ClockSettings::showControlPanel, &PendingSettings::showControlPanel}},
    {"GAP4",
     u"ﾄﾞﾗｲﾌﾞｽﾍﾟｰｽ",
     true,
     {14, 48},
     {&ClockSettings::showDriveSpace, &PendingSettings::showDriveSpace}},
    {"GAP5", u"ｽｷｬﾝﾃﾞｨｽｸ", true, {134, 48}, {&ClockSettings::showScanDisk, &PendingSettings::showScanDisk}},
    {"GAP6", u"デフラグ", true, {254, 48}, {&ClockSettings::showDefrag, &PendingSettings::showDefrag}},
};

} // namespace

OtherPage::OtherPage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet5"), parent)
{
    QGroupBox *groupBox5 =
        makeGroup(this, "GroupBox5", QStringLiteral("外部アプリケーション"), QRect(8, 112, 377, 100));
    for (const BoxRow &row : kBoxRows) {
        QCheckBox *box = makeCheck(row.tool ? static_cast<QWidget *>(groupBox5) : this, row.name,
                                   QString::fromUtf16(row.caption), row.at);
        bindCheck(box, row.setting, pending());
        m_boxes << box;
    }
    makeLabel(groupBox5, "GroupBox5Note", QStringLiteral("使用したいものに、チェックしてください。"),
              QPoint(14, 76));
    m_autoStart = makeCheck(this, "AutoStart", QStringLiteral("ログイン時に起動する"), QPoint(12, 76));
    // Tab goes down the page: the box under the three window boxes comes before the tools.
    setTabOrder(m_boxes[2], m_autoStart);
}

void OtherPage::loadControls(const ClockSettings &live)
{
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        loadCheck(m_boxes[i], kBoxRows[i].setting, live);
    m_autoStart->setChecked(autostartEnabled());
}

bool OtherPage::commitOutsideSettings()
{
    const bool wanted = m_autoStart->isChecked();
    QString error;
    if (wanted == autostartEnabled() || setAutostart(wanted, &error))
        return true;
    tellError(QStringLiteral("AutostartError"),
              QStringLiteral("'%1' の設定に失敗しました").arg(m_autoStart->text()), error);
    return false;
}

} // namespace ravix
