/*
 * Checks how chooseDisplay() turns the session's environment values and the command line's
 * arguments into a display, an instance key and, where nothing can be reached, a problem text. The
 * environment goes in as a plain SessionEnvironment, so the rows do not depend on the session the
 * test runs in. choose_data() fills a table, choose() runs once per row and compares the resulting
 * fields, and problemsAreOneLine() looks at the wording of the problems, which the table reduces
 * to yes or no.
 */
#include "arguments.h"
#include "displaychoice.h"

#include <QTest>

using namespace ravix;

class TestDisplayChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first four columns go into SessionEnvironment in this order, the next two into
    // Arguments, and the last four are what must come out.
    void choose_data()
    {
        QTest::addColumn<QString>("qtPlatform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("platformArgument");
        QTest::addColumn<QString>("displayArgument");
        QTest::addColumn<bool>("forceXcb");
        QTest::addColumn<QString>("xDisplay");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("problem");
        const QString none;
        // An X session.
        QTest::newRow("X session") << none << u":0"_qs << none << u"x11"_qs << none << none << false
                                   << u":0"_qs << u"x11-0"_qs << false;
        // The screen number stays in the display but not in the key: :0.1 gives x11-0, the key
        // that :0 gives too.
        QTest::newRow("screen of a display") << none << u":0.1"_qs << none << none << none << none << false
                                             << u":0.1"_qs << u"x11-0"_qs << false;
        QTest::newRow("unix:0") << none << u"unix:0"_qs << none << none << none << none << false
                                << u"unix:0"_qs << u"x11-0"_qs << false;
        // A host name is part of the key, with a dash for the colon and the screen dropped:
        // localhost:10.0 becomes x11-localhost-10.
        QTest::newRow("forwarded display")
            << none << u"localhost:10.0"_qs << none << none << none << none << false << u"localhost:10.0"_qs
            << u"x11-localhost-10"_qs << false;
        QTest::newRow("-display wins") << none << u":0"_qs << none << none << none << u":7"_qs << false
                                       << u":7"_qs << u"x11-7"_qs << false;
        QTest::newRow("odd characters") << none << u"host/x:1"_qs << none << none << none << none << false
                                        << u"host/x:1"_qs << u"x11-host_x-1"_qs << false;
        QTest::newRow("no display") << none << none << none << none << none << none << false << none << none
                                    << true;
        // A Wayland session: XWayland unless the user chose a platform.
        QTest::newRow("Wayland with XWayland") << none << u":1"_qs << u"wayland-0"_qs << u"wayland"_qs << none
                                               << none << true << u":1"_qs << u"x11-1"_qs << false;
        QTest::newRow("WAYLAND_DISPLAY alone") << none << u":1"_qs << u"wayland-0"_qs << none << none << none
                                               << true << u":1"_qs << u"x11-1"_qs << false;
        // Either sign of Wayland is enough by itself to force xcb.
        QTest::newRow("XDG_SESSION_TYPE alone") << none << u":1"_qs << none << u"wayland"_qs << none << none
                                                << true << u":1"_qs << u"x11-1"_qs << false;
        // forceXcb stays true although there is no X display to go to; the problem is what reports
        // that.
        QTest::newRow("Wayland without XWayland") << none << none << u"wayland-0"_qs << u"wayland"_qs << none
                                                  << none << true << none << none << true;
        QTest::newRow("user chose xcb") << u"xcb"_qs << u":1"_qs << u"wayland-0"_qs << u"wayland"_qs << none
                                        << none << false << u":1"_qs << u"x11-1"_qs << false;
        QTest::newRow("user chose wayland")
            << u"wayland"_qs << none << u"wayland-1"_qs << u"wayland"_qs << none << none << false << none
            << u"wayland-wayland-1"_qs << false;
        // The first platform of the list decides, so the key comes from the Wayland display and
        // xDisplay stays empty.
        QTest::newRow("user chose a list")
            << u"wayland;xcb"_qs << none << u"wayland-1"_qs << u"wayland"_qs << none << none << false << none
            << u"wayland-wayland-1"_qs << false;
        // The platform argument beats qtPlatform: with xcb over wayland the key is x11-1, not
        // wayland-wayland-0.
        QTest::newRow("-platform wins") << u"wayland"_qs << u":1"_qs << u"wayland-0"_qs << u"wayland"_qs
                                        << u"xcb"_qs << none << false << u":1"_qs << u"x11-1"_qs << false;
        // Tests run offscreen, with or without a display.
        QTest::newRow("offscreen") << u"offscreen"_qs << none << none << none << none << none << false << none
                                   << u"offscreen"_qs << false;
        // Choosing xcb does not lift the need for a display.
        QTest::newRow("xcb without display")
            << u"xcb"_qs << none << none << none << none << none << false << none << none << true;
    }
    void choose()
    {
        QFETCH(QString, qtPlatform);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, sessionType);
        QFETCH(QString, platformArgument);
        QFETCH(QString, displayArgument);
        Arguments arguments;
        arguments.platform = platformArgument;
        arguments.display = displayArgument;
        const DisplayChoice choice =
            chooseDisplay(SessionEnvironment{qtPlatform, display, waylandDisplay, sessionType}, arguments);
        QTEST(choice.forceXcb, "forceXcb");
        QTEST(choice.xDisplay, "xDisplay");
        QTEST(choice.instanceKey, "key");
        // This compares whether there is a problem, not its text.
        QTEST(!choice.problem.isEmpty(), "problem");
    }

    void problemsAreOneLine()
    {
        const QString x = chooseDisplay({}, {}).problem;
        QCOMPARE(x, u"no X display: set DISPLAY, or start ravix inside a graphical session"_qs);
        // Just waylandDisplay is set, so the missing piece is XWayland and the text must name it.
        const QString wayland = chooseDisplay({{}, {}, u"wayland-0"_qs, {}}, {}).problem;
        QVERIFY(wayland.contains(u"XWayland"_qs));
        QVERIFY(!wayland.contains(u'\n'));
        QVERIFY(!unreachableDisplayProblem(u":9"_qs).contains(u'\n'));
    }
};

// Without a GUI application the test itself needs no display to start.
QTEST_GUILESS_MAIN(TestDisplayChoice)
#include "tst_displaychoice.moc"
