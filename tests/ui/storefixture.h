// What a window of the clock stands on when the clock window itself is not needed: the
// store in a temporary folder of its own, the state the windows share, and the saver that
// writes that state into the store.
#pragma once

#include "settingsstore.h"
#include "sharedstate.h"
#include "storesaver.h"

#include <QTemporaryDir>

namespace ravix::test {

struct StoreFixture
{
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("ravix.reg"))};
    SharedState state;
    StoreSaver saver{store, state};
};

} // namespace ravix::test
