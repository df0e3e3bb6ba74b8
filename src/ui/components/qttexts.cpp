#include "qttexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace ravix {

namespace {

// Words of Qt's that its Japanese translation lacks: the message box's button that shows
// and hides the details. Installed with Qt's Japanese translation, and before it, so that
// Qt's own words are asked first should a later translation have them.
class JapaneseWordsQtLacks final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QMessageBox") != 0)
            return {};
        if (qstrcmp(sourceText, "Show Details...") == 0)
            return QStringLiteral("詳細を表示...");
        if (qstrcmp(sourceText, "Hide Details...") == 0)
            return QStringLiteral("詳細を隠す...");
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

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
    // The language as the file names it (qtbase_ja.qm, qtbase_pt_BR.qm); not every file
    // states it inside.
    const QString file = QFileInfo(translator->filePath()).completeBaseName();
    const QString language = file.mid(file.indexOf(u'_') + 1).section(u'_', 0, 0);
    if (language == u"ja")
        QCoreApplication::installTranslator(new JapaneseWordsQtLacks(&app));
    QCoreApplication::installTranslator(translator);
    return language;
}

} // namespace ravix
