// What a user would see of a window's captions: whether every button, option, label and
// group title shows its whole text with the fonts at hand, and lies inside its parent.
#pragma once

#include <QStringList>

class QWidget;

namespace ravix::test {

// The object names of the shown controls under `window` whose caption is cut off or that
// reach past their parent, with what they would need; empty when everything fits.
QStringList clippedCaptions(const QWidget *window);

} // namespace ravix::test
