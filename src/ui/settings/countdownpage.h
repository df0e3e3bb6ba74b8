// The page "タイマー": the countdown, its length and its end sound.
#pragma once

#include "settingspage.h"

namespace ravix {

class CountdownPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit CountdownPage(const SettingsPageContext &context, QWidget *parent = nullptr);
};

} // namespace ravix
