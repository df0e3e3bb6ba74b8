/*
 * Tells a dialog whether its awaited save has ended, letting a failure that shouldTell declines
 * pass as an end.
 */
#include "awaitedsave.h"

#include "errorbox.h"
#include "storesaver.h"

namespace ravix {

bool AwaitedSave::ended(QWidget *dialog, StoreSaver &saver, const StoreResult &result)
{
    if (!m_awaited)
        return false;
    m_awaited = false;
    if (!result && saver.shouldTell(result)) {
        showSaveError(dialog, result);
        return false;
    }
    return true;
}

} // namespace ravix
