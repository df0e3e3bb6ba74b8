/*
 * Checks the steps from a link to the command that opens it: isWebAddress() tells web addresses
 * from others, defaultHandlerTemplate() finds the default application's command in an XDG tree,
 * execToTemplate() turns an Exec line into a template with %1, and linkCommandLine() joins a
 * template and an address. init() makes a fresh temporary folder before each row, and the search
 * is given its folders in XdgDirs, so the expected handlers come from the row's own files.
 */
#include "files.h"
#include "linkcommand.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ravix;

namespace {

// A file of a made-up XDG tree: its path in the tree and what it holds.
struct TreeFile
{
    QString path;
    QByteArray contents;
};
using Tree = QList<TreeFile>;

// A mimeapps.list (or a mimeinfo.cache, by its group) that names the applications of types.
TreeFile typeList(const QString &path, const QString &types, const QByteArray &group = "Default Applications")
{
    return {path, "[" + group + "]\n" + types.toUtf8() + "\n"};
}

// An application's desktop entry with the command line `exec`, and an action whose command
// line is never the one taken.
TreeFile entry(const QString &path, const QByteArray &exec, const QByteArray &extra = {})
{
    // extra comes before the action's heading, so that its keys belong to the main group. Reading
    // on past that heading would find wrong-action as Exec.
    return {path, "[Desktop Entry]\nType=Application\nName=Browser\nName[ja]=ブラウザ\nExec=" + exec + "\n" +
                      extra + "[Desktop Action new]\nExec=wrong-action %u\n"};
}

} // namespace

Q_DECLARE_METATYPE(Tree)

class TestLinkCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Points into the folder of m_dir, so both are renewed together in init().
    XdgDirs m_dirs;

    QString path(const QString &relative) const { return m_dir->path() + u'/' + relative; }

private Q_SLOTS:
    // QTest calls this before each row, so the files of one row cannot answer for the next. The
    // assignment deletes the folder of the row before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The order counts: usr1 stands before usr2 among the system's data folders. xfce is the
        // desktop name that makes xfce-mimeapps.list apply.
        m_dirs = XdgDirs{path(u"config"_qs),
                         {path(u"etcxdg"_qs)},
                         path(u"data"_qs),
                         {path(u"usr1"_qs), path(u"usr2"_qs)},
                         {u"xfce"_qs}};
    }

    void webAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << u"http://example.org/"_qs << true;
        QTest::newRow("https") << u"https://example.org/"_qs << true;
        // Case counts, so a scheme with capitals is refused.
        QTest::newRow("capital HTTP") << u"HTTP://example.org/"_qs << false;
        QTest::newRow("capital Https") << u"Https://example.org/"_qs << false;
        QTest::newRow("mail address") << u"someone@example.org"_qs << false;
        QTest::newRow("mailto") << u"mailto:someone@example.org"_qs << false;
        QTest::newRow("leading blank") << u" http://example.org/"_qs << false;
        QTest::newRow("too short") << u"http:/"_qs << false;
    }

    void webAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, web);
        QCOMPARE(isWebAddress(text), web);
    }

    // The placeholder is taken out rather than filled in, and the address goes to the end of the
    // line.
    void placeholder_data()
    {
        QTest::addColumn<QString>("commandTemplate");
        QTest::addColumn<QString>("expected"); // with " addr" appended

        // The character in front goes together with the placeholder and its quotes, so no double
        // blank is left before the address.
        QTest::newRow("blank and quoted placeholder")
            << u"C:\\Mail\\mail.exe \"%1\""_qs << u"C:\\Mail\\mail.exe addr"_qs;
        QTest::newRow("quoted placeholder mid-line") << u"mail \"%1\" -new"_qs << u"mail -new addr"_qs;
        QTest::newRow("bare placeholder") << u"mail %1"_qs << u"mail addr"_qs;
        QTest::newRow("no placeholder") << u"mail -compose"_qs << u"mail -compose addr"_qs;
        // The character in front is removed even when it is no blank, here the colon.
        QTest::newRow("glued to a colon") << u"mail -to:%1 -x"_qs << u"mail -to -x addr"_qs;
        QTest::newRow("only the first bare one") << u"mail %1 %1"_qs << u"mail %1 addr"_qs;
        // The quoted form is looked for first; the bare one then stays in the line.
        QTest::newRow("quoted one preferred over an earlier bare one")
            << u"mail %1 \"%1\""_qs << u"mail %1 addr"_qs;
        // At the very beginning there is no character in front, so the placeholder stays and the
        // address is still appended.
        QTest::newRow("bare at the very beginning stays") << u"%1 mail"_qs << u"%1 mail addr"_qs;
        QTest::newRow("quoted at the very beginning stays") << u"\"%1\" mail"_qs << u"\"%1\" mail addr"_qs;
        // The x goes as the character in front, which leaves just the blank and the address.
        QTest::newRow("quoted one character in") << u"x\"%1\""_qs << u" addr"_qs;
        QTest::newRow("other placeholders untouched") << u"mail %2"_qs << u"mail %2 addr"_qs;
        QTest::newRow("empty template") << QString() << u" addr"_qs;
    }

    void placeholder()
    {
        QFETCH(QString, commandTemplate);
        QFETCH(QString, expected);
        QCOMPARE(linkCommandLine(commandTemplate, u"addr"_qs), expected);
    }

    // The codes for files and addresses become the %1 that linkCommandLine() knows; the others are
    // filled in or dropped here.
    void fieldCodes_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("expected");
        QTest::newRow("%u") << u"firefox %u"_qs << u"firefox %1"_qs;
        QTest::newRow("%U") << u"firefox %U"_qs << u"firefox %1"_qs;
        QTest::newRow("%f") << u"edit %f"_qs << u"edit %1"_qs;
        QTest::newRow("%F quoted") << u"edit \"%F\""_qs << u"edit \"%1\""_qs;
        QTest::newRow("literal percent") << u"prog --zoom=100%% %u"_qs << u"prog --zoom=100% %1"_qs;
        // The blanks on both sides of the dropped codes stay, hence two in a row.
        QTest::newRow("deprecated codes dropped") << u"prog %d%D%n%N%v%m %u"_qs << u"prog  %1"_qs;
        // The values are put in quotes because they may hold blanks, and a quote inside is written
        // as three, the form that QProcess::splitCommand() reads back as one.
        QTest::newRow("name and entry")
            << u"prog %c %k"_qs << u"prog \"My \"\"\"B\"\"\"\" \"/e/x.desktop\""_qs;
        QTest::newRow("icon") << u"prog %i %u"_qs << u"prog --icon \"web\" %1"_qs;
        QTest::newRow("trailing percent dropped") << u"prog %"_qs << u"prog "_qs;
    }

    void fieldCodes()
    {
        QFETCH(QString, exec);
        QFETCH(QString, expected);
        QCOMPARE(execToTemplate(exec, u"My \"B\""_qs, u"web"_qs, u"/e/x.desktop"_qs), expected);
    }

    void defaultHandler_data()
    {
        // Each row: the files of the tree, the type asked for, and the template expected
        // (empty: none).
        QTest::addColumn<Tree>("files");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("expected");

        const QString userList = u"config/mimeapps.list"_qs;
        const QString webInUsr1 = u"usr1/applications/web.desktop"_qs;
        const QString htmlByWeb = u"text/html=web.desktop"_qs;
        QTest::newRow("user default")
            << Tree{typeList(userList, htmlByWeb), entry(webInUsr1, "/usr/bin/web %u")} << u"text/html"_qs
            << u"/usr/bin/web %1"_qs;
        // Both lists lie in the same folder; the one with the desktop's name in front is asked
        // first.
        QTest::newRow("desktop-specific list comes first")
            << Tree{typeList(userList, htmlByWeb),
                    typeList(u"config/xfce-mimeapps.list"_qs, u"text/html=other.desktop"_qs),
                    entry(webInUsr1, "web %u"), entry(u"usr2/applications/other.desktop"_qs, "other %U")}
            << u"text/html"_qs << u"other %1"_qs;
        // Two lists name other.desktop, but the one in config comes before those in etcxdg and
        // data.
        QTest::newRow("user list beats system list")
            << Tree{typeList(u"etcxdg/mimeapps.list"_qs, u"text/html=other.desktop"_qs),
                    typeList(u"data/applications/mimeapps.list"_qs, u"text/html=other.desktop"_qs),
                    typeList(userList, htmlByWeb), entry(webInUsr1, "web %u"),
                    entry(u"usr1/applications/other.desktop"_qs, "other %u")}
            << u"text/html"_qs << u"web %1"_qs;
        // gone.desktop has no entry in the tree, so the next name is tried, and its entry is found
        // in usr2 although usr1 has none.
        QTest::newRow("first installed of a list")
            << Tree{typeList(userList, u"text/html=gone.desktop;web.desktop;"_qs),
                    entry(u"usr2/applications/web.desktop"_qs, "web %u")}
            << u"text/html"_qs << u"web %1"_qs;
        QTest::newRow("data home entry shadows system one")
            << Tree{typeList(userList, htmlByWeb), entry(u"data/applications/web.desktop"_qs, "mine %u"),
                    entry(webInUsr1, "web %u")}
            << u"text/html"_qs << u"mine %1"_qs;
        // The file holds a backslash and an s, the desktop entry escape for a blank; it becomes a
        // blank inside the quotes, which stay.
        QTest::newRow("mail handler, escapes in Exec")
            << Tree{typeList(userList, htmlByWeb + u"\nx-scheme-handler/mailto=mail.desktop"_qs),
                    entry(u"usr1/applications/mail.desktop"_qs, "\"/opt/my\\smail/bin\" -compose \"%u\"")}
            << u"x-scheme-handler/mailto"_qs << u"\"/opt/my mail/bin\" -compose \"%1\""_qs;
        // Hidden=true makes an entry count as not there, so the list's next name is taken.
        QTest::newRow("hidden entry skipped")
            << Tree{typeList(userList, u"text/html=web.desktop;other.desktop"_qs),
                    entry(webInUsr1, "web %u", "Hidden=true\n"),
                    entry(u"usr1/applications/other.desktop"_qs, "other %u")}
            << u"text/html"_qs << u"other %1"_qs;
        // No mimeapps.list exists here, so the application comes from the cache.
        QTest::newRow("no default: cache of the data dirs")
            << Tree{typeList(u"usr2/applications/mimeinfo.cache"_qs, u"text/html=web.desktop;"_qs,
                             "MIME Cache"),
                    entry(u"usr2/applications/web.desktop"_qs, "web %u")}
            << u"text/html"_qs << u"web %1"_qs;
        QTest::newRow("entry without Exec")
            << Tree{typeList(userList, htmlByWeb), TreeFile{webInUsr1, "[Desktop Entry]\nName=x\n"}}
            << u"text/html"_qs << QString();
        QTest::newRow("nothing for mail") << Tree{typeList(userList, htmlByWeb), entry(webInUsr1, "web %u")}
                                          << u"x-scheme-handler/mailto"_qs << QString();
        QTest::newRow("no files at all") << Tree{} << u"text/html"_qs << QString();
    }

    void defaultHandler()
    {
        QFETCH(Tree, files);
        QFETCH(QString, mimeType);
        QFETCH(QString, expected);
        for (const TreeFile &file : files)
            test::writeFile(path(file.path), file.contents);
        // No handler and an empty template compare alike, so an empty expected value covers both.
        QCOMPARE(defaultHandlerTemplate(mimeType, m_dirs).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestLinkCommand)
#include "tst_linkcommand.moc"
