#include "hourlychimepage.h"

namespace ravix {

HourlyChimePage::HourlyChimePage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet3"), parent)
{
}

} // namespace ravix
