#include "otherpage.h"

#include "autostart.h"
#include "pagecontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace ravix {

namespace {

// Where a box stands: on the page, or among the tools in GroupBox5.
enum class Holder
{
    Page,
    Tools
};

// Each box switches one field between 0 and 1: the three window boxes on the page, the
// six tools in GroupBox5, in two rows of three.
// clang-format off
constexpr BoundControlRow<Holder> kBoxRows[] = {
    {"AppTop", u"時計を常に手前に表示する", Holder::Page, {12, 10}, {&ClockSettings::stayOnTop, &PendingSettings::stayOnTop}},
    {"IconBar", u"ﾀｽｸﾊﾞｰにｱｲｺﾝを表示する", Holder::Page, {12, 32}, {&ClockSettings::taskbarEntry, &PendingSettings::taskbarEntry}},
    {"ExWin", u"Windows 終了メニューを有効にする", Holder::Page, {12, 54}, {&ClockSettings::exitCommandEnabled, &PendingSettings::exitCommandEnabled}},
    {"GAP1", u"メモ帳", Holder::Tools, {14, 24}, {&ClockSettings::showNotepad, &PendingSettings::showNotepad}},
    {"GAP2", u"ｴｸｽﾌﾟﾛｰﾗ", Holder::Tools, {134, 24}, {&ClockSettings::showExplorer, &PendingSettings::showExplorer}},
    {"GAP3", u"ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", Holder::Tools, {254, 24}, {&ClockSettings::showControlPanel, &PendingSettings::showControlPanel}},
    {"GAP4", u"ﾄﾞﾗｲﾌﾞｽﾍﾟｰｽ", Holder::Tools, {14, 48}, {&ClockSettings::showDriveSpace, &PendingSettings::showDriveSpace}},
    {"GAP5", u"ｽｷｬﾝﾃﾞｨｽｸ", Holder::Tools, {134, 48}, {&ClockSettings::showScanDisk, &PendingSettings::showScanDisk}},
    {"GAP6", u"デフラグ", Holder::Tools, {254, 48}, {&ClockSettings::showDefrag, &PendingSettings::showDefrag}},
};
// clang-format on

} // namespace

OtherPage::OtherPage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet5"), parent)
{
    QGroupBox *groupBox5 =
        makeGroup(this, "GroupBox5", QStringLiteral("外部アプリケーション"), QRect(8, 112, 377, 100));
    for (const BoundControlRow<Holder> &row : kBoxRows) {
        QWidget *holder = row.holder == Holder::Tools ? static_cast<QWidget *>(groupBox5) : this;
        QCheckBox *box = makeCheck(holder, row.name, QString::fromUtf16(row.caption), row.at);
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
