#include "elapsedchimepage.h"

namespace ravix {

ElapsedChimePage::ElapsedChimePage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet7"), parent)
{
}

} // namespace ravix
