// The page "経過時報": the chimes after the time since the machine started.
#pragma once

#include "settingspage.h"

namespace ravix {

class ElapsedChimePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit ElapsedChimePage(const SettingsPageContext &context, QWidget *parent = nullptr);
};

} // namespace ravix
