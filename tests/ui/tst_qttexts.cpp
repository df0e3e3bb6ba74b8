/*
 * Installs Qt's translations for a locale and then reads the words that freshly built Qt widgets
 * show, so a translator that loads but has no effect is noticed. Japanese is what the user gets
 * when no language is chosen or Qt has none for the locale; with no translation files at all, Qt's
 * built-in English stays. Translators belong to the application, so they are taken off after every
 * row.
 */
#include "qttexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace ravix;

class TestQtTexts : public QObject
{
    Q_OBJECT

    // What a user reads of Qt's own texts: the file dialog's labels and buttons, an edit
    // box's menu and a message box's buttons.
    static QStringList textsShown()
    {
        QStringList texts;
        QFileDialog files;
        // A native dialog would show the platform's words, and the child labels looked up below
        // belong to Qt's own dialog.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            texts << files.findChild<QLabel *>(QString::fromLatin1(name))->text();
        for (QPushButton *button : files.findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
            texts << button->text();
        QLineEdit edit;
        // The caller owns this menu, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // An action's text may carry its shortcut after a tab, as in "Undo\tCtrl+Z". Only the part
        // before the tab is kept, since the shortcut's Latin letters would fail the Japanese
        // check.
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        // The box gets its details button only when there is a detailed text.
        box.setDetailedText(u"details"_qs);
        for (QAbstractButton *button : box.buttons())
            texts << button->text();
        return texts;
    }

private Q_SLOTS:
    void cleanup()
    {
        // Finds the translators as children of the application, so installQtTexts() has to parent
        // them there. One left installed would still answer in the next row, and the row without
        // translations would not show English.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void languages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("withTranslations"); // Qt's own folder, or an empty one
        QTest::addColumn<QString>("language");      // the language loaded
        QTest::addColumn<QString>("cancel");        // the file dialog's Cancel, as shown
        QTest::addColumn<QString>("details");       // a message box's button that shows its details
        QTest::newRow("no language chosen")
            << u"C"_qs << true << u"ja"_qs << u"キャンセル"_qs << u"詳細を表示..."_qs;
        QTest::newRow("Japanese") << u"ja_JP"_qs << true << u"ja"_qs << u"キャンセル"_qs
                                  << u"詳細を表示..."_qs;
        QTest::newRow("German") << u"de_DE"_qs << true << u"de"_qs << u"Abbrechen"_qs
                                << u"Details einblenden..."_qs;
        // English counts as a choice and must not fall back to Japanese.
        QTest::newRow("English, chosen")
            << u"en_GB"_qs << true << u"en"_qs << u"Cancel"_qs << u"Show Details..."_qs;
        QTest::newRow("a language Qt does not speak")
            << u"sw_KE"_qs << true << u"ja"_qs << u"キャンセル"_qs << u"詳細を表示..."_qs;
        // Nothing can be loaded from an empty folder, so the returned language is empty too.
        QTest::newRow("no translations installed")
            << u"C"_qs << false << QString() << u"Cancel"_qs << u"Show Details..."_qs;
    }

    void languages()
    {
        QFETCH(QString, locale);
        QFETCH(bool, withTranslations);
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        QFETCH(QString, details);
        QTemporaryDir empty;
        QCOMPARE(installQtTexts(*qApp, QLocale(locale), withTranslations ? QString() : empty.path()),
                 language);
        const QStringList texts = textsShown();
        QVERIFY2(texts.contains(cancel), qPrintable(texts.join(u" | "_qs)));
        QVERIFY2(texts.contains(details), qPrintable(texts.join(u" | "_qs)));
        if (language != u"ja"_qs)
            return;
        // Nothing of Qt's English is left; the access keys are the only Latin letters.
        for (QString text : texts) {
            // Japanese captions carry the access key in brackets at the end, such as "(&O)". Once
            // that is cut out, a Latin letter that remains means an untranslated text.
            text.remove(QRegularExpression(u"\\(&[A-Z]\\)"_qs));
            QVERIFY2(!text.contains(QRegularExpression(u"[A-Za-z]"_qs)), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
