// The page "時報": how often the clock chimes and with which sounds.
#pragma once

#include "settingspage.h"

namespace ravix {

class HourlyChimePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit HourlyChimePage(const SettingsPageContext &context, QWidget *parent = nullptr);
};

} // namespace ravix
