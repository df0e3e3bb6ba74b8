// Qt's own texts (the file and colour dialogs, the edit boxes' menu, the buttons of a
// message box) in the user's language, where Qt speaks it, and otherwise in Japanese, the
// language of the clock's own texts.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace ravix {

// Installs Qt's translation from `folder` (Qt's own by default) into `app` and returns
// the language it is for ("ja", "de", ...); empty when none could be loaded, and Qt then
// speaks English.
QString installQtTexts(QCoreApplication &app, const QLocale &user = QLocale::system(),
                       const QString &folder = QString());

} // namespace ravix
