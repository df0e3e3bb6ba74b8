// The page "その他": whether the clock stays above other windows, has a taskbar entry and
// offers the exit-Windows command, whether it starts at login, and which of the six
// built-in tools its menu offers.
#pragma once

#include "settingspage.h"

#include <QList>

class QCheckBox;

namespace ravix {

class OtherPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit OtherPage(const SettingsPageContext &context, QWidget *parent = nullptr);

    void loadControls(const ClockSettings &live) override;

    // The user's autostart entry made to agree with the box. Start at login is no stored
    // setting: the entry is its only state, read at each activation. A failure is told with
    // the file and the reason.
    bool commitOutsideSettings() override;

private:
    QList<QCheckBox *> m_boxes; // by the rows of the page's table
    QCheckBox *m_autoStart = nullptr;
};

} // namespace ravix
