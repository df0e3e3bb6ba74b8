#include "countdownpage.h"

namespace ravix {

CountdownPage::CountdownPage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet8"), parent)
{
}

} // namespace ravix
