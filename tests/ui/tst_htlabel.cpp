/*
 * Exercises OpenLink and the label that calls it, with fakes in place of the desktop's opener and
 * the process starter. The table-driven openLink test writes a made-up desktop configuration into
 * a temporary directory, then checks both what was handed to the opener and which command line was
 * started. The click test goes through the widget and expects the left button alone to emit
 * clicked and open the address. Since init() runs before each data row, handlers set for one row
 * are gone in the next.
 */
#include "fakes.h"
#include "htlabel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ravix;

class TestHTLabel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Names paths inside m_dir, so init() renews the two together.
    XdgDirs m_dirs;

    // Makes a program the default for a MIME type: one line in mimeapps.list names the desktop
    // file, whose Exec line holds the command. A failing QVERIFY leaves only this helper, and the
    // calling test goes on.
    void install(const QString &mimeType, const QString &id, const QString &exec)
    {
        const QString apps = m_dir->path() + u"/share/applications"_qs;
        QVERIFY(QDir().mkpath(apps));
        QFile list(m_dir->path() + u"/config/mimeapps.list"_qs);
        QVERIFY(QDir().mkpath(m_dir->path() + u"/config"_qs));
        // Asked before open(), because opening for append creates the file. The second handler of
        // a test must find the group header already written and add just its own line below it.
        const bool fresh = !list.exists();
        QVERIFY(list.open(QIODevice::Append));
        if (fresh)
            list.write("[Default Applications]\n");
        list.write((mimeType + u'=' + id + u'\n').toUtf8());
        QFile entry(apps + u'/' + id);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write((u"[Desktop Entry]\nType=Application\nName=x\nExec="_qs + exec + u'\n').toUtf8());
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dirs = XdgDirs{m_dir->path() + u"/config"_qs, {}, m_dir->path() + u"/share"_qs, {}, {}};
    }

    void openLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("openerWorks");
        QTest::addColumn<bool>("handlers"); // a browser and a mail program are set
        QTest::addColumn<bool>("opened");   // handed to the desktop's opener
        QTest::addColumn<QStringList>("started");

        const QString web = u"http://example.org/ravix/"_qs;
        const QString secure = u"https://example.org/"_qs;
        const QString mail = u"someone@example.org"_qs;
        const QString mailer = u"/opt/my mail/bin"_qs;
        QTest::newRow("web address") << web << true << true << true << QStringList{};
        QTest::newRow("secure web address") << secure << true << true << true << QStringList{};
        // The opener is tried first and records the address even when it refuses, so "opened"
        // stays true. Then "web --new %u" becomes the three words web, --new and the address.
        QTest::newRow("opener fails: the browser's command")
            << web << false << true << true << QStringList{u"web"_qs, u"--new"_qs, web};
        QTest::newRow("opener fails, no browser") << secure << false << false << true << QStringList{};
        // The upper-case scheme is not matched as a web address, so the whole text goes to the
        // mail program and the opener is not tried, although it would work here.
        QTest::newRow("capital letters: mail program")
            << u"HTTP://example.org/"_qs << true << true << false
            << QStringList{mailer, u"-compose"_qs, u"HTTP://example.org/"_qs};
        QTest::newRow("mail address")
            << mail << true << true << false << QStringList{mailer, u"-compose"_qs, mail};
        // The text arrives as one argument: nothing in it is split, expanded or run.
        QTest::newRow("shell characters stay literal")
            << u"a;b$(c)*@x"_qs << true << true << false
            << QStringList{mailer, u"-compose"_qs, u"a;b$(c)*@x"_qs};
        QTest::newRow("no mail program") << mail << true << false << false << QStringList{};
    }

    void openLink()
    {
        QFETCH(QString, text);
        QFETCH(bool, openerWorks);
        QFETCH(bool, handlers);
        QFETCH(bool, opened);
        QFETCH(QStringList, started);
        if (handlers) {
            install(u"text/html"_qs, u"web.desktop"_qs, u"web --new %u"_qs);
            install(u"x-scheme-handler/mailto"_qs, u"mail.desktop"_qs,
                    u"\"/opt/my mail/bin\" -compose \"%u\""_qs);
        }
        test::FakeLinkOpener links;
        links.succeed = openerWorks;
        test::FakeProcessStarter processes;
        // The mailer's path stands here without the quotes of its Exec line, since the lookup is
        // asked for the program after unquoting.
        const QStringList programs = {u"web"_qs, u"/opt/my mail/bin"_qs};
        OpenLink(text, links, processes, m_dirs, [&](const QString &p) { return programs.contains(p); });

        QCOMPARE(links.opened, opened ? QList<QUrl>{QUrl(text)} : QList<QUrl>{});
        QCOMPARE(processes.started, started.isEmpty() ? QList<QStringList>{} : QList<QStringList>{started});
    }

    void click_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left button") << Qt::LeftButton << true;
        QTest::newRow("right button") << Qt::RightButton << false;
    }

    void click()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, opens);
        test::FakeServices fakes;
        THTLabel label(fakes.links, fakes.processes);
        label.setText(u"http://example.org/"_qs);
        label.show();
        QSignalSpy clicked(&label, &THTLabel::clicked);
        QTest::mouseClick(&label, button);
        QCOMPARE(clicked.size(), opens ? 1 : 0);
        QCOMPARE(fakes.links.opened.size(), opens ? 1 : 0);
    }
};

QTEST_MAIN(TestHTLabel)
#include "tst_htlabel.moc"
