// The page "ﾊﾞｰｼﾞｮﾝ情報": the program's icon, name and version, the author's notice, the
// build tools, the support link, and two status lines of the running clock: the current
// time in the clock's live form and the time since the machine started. The status lines
// take the committed colours at each activation and change at their second (or, while
// they show milliseconds, once a display frame).
#pragma once

#include "settingspage.h"

class QLabel;

namespace ravix {

class VersionPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit VersionPage(const SettingsPageContext &context, QWidget *parent = nullptr);

    void loadShown(const ClockSettings &live) override;
    std::optional<int> refreshStatus(const QDateTime &now, qint64 uptimeMs) override;

private:
    QLabel *m_timeOfDay = nullptr; // the current time
    QLabel *m_uptime = nullptr;    // the time since the machine started
};

} // namespace ravix
