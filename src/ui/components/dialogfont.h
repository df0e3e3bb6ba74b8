// The clock's Japanese lettering: its windows ask for the classic proportional Gothic,
// which fontconfig has no family for on Linux, so the list goes on to the IPA
// proportional Gothic and its kin. The face and the dialogs share this one list.
#pragma once

#include <QFont>
#include <QStringList>

namespace ravix {

const QStringList &japaneseFamilies();

// The dialogs' lettering: those families, 12 pixels high.
QFont dialogFont();

} // namespace ravix
