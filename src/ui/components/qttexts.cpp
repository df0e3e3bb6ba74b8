#include "qttexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace ravix {

QString installQtTexts(QCoreApplication &app, const QLocale &user, const QString &folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    // The C locale names no language the user chose: the clock's own then.
    const bool chosen = user.language() != QLocale::C;
    if (!(chosen && translator->load(user, QStringLiteral("qtbase"), QStringLiteral("_"), from)) &&
        !translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), from)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    // The language as the file names it (qtbase_ja.qm, qtbase_pt_BR.qm); not every file
    // states it inside.
    const QString file = QFileInfo(translator->filePath()).completeBaseName();
    return file.mid(file.indexOf(u'_') + 1).section(u'_', 0, 0);
}

} // namespace ravix
