#include "deskwatch.h"
#include "xcbevents.h"

#include <QList>
#include <QTest>
#include <optional>
#include <xcb/xcb.h>

using namespace ravix;
using namespace ravix::test;

namespace {

constexpr uint32_t kNetWmDesktop = 301;
constexpr uint32_t kOtherAtom = 302;
constexpr uint32_t kWindow = 0x600005;
constexpr uint32_t kOtherWindow = 0x600009;
constexpr uint32_t kAll = DeskWatch::kEveryWorkspace;

} // namespace

class TestDeskWatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A run of property notifies, one a word: "WORKSPACE@MS" the window manager names
    // WORKSPACE (a number, "all", or "none" for a withdrawn window) for the watched window
    // at MS milliseconds; "other@MS" a notify of another window, "atom@MS" of another
    // property, "deleted@MS" the property deleted. When the clock asked for every
    // workspace again.
    void asks_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::newRow("every workspace: nothing to ask") << u"all@0 all@10"_qs << QList<qint64>{};
        QTest::newRow("one workspace named: asked again") << u"0@5"_qs << QList<qint64>{5};
        QTest::newRow("put back and named again after a while")
            << u"2@0 all@1 2@1500"_qs << QList<qint64>{0, 1500};
        QTest::newRow("a window manager that insists: once a second")
            << u"0@0 0@10 0@999 0@1000 0@1001"_qs << QList<qint64>{0, 1000};
        QTest::newRow("withdrawn: no workspace, nothing asked") << u"none@0"_qs << QList<qint64>{};
        QTest::newRow("other windows, other properties, a deletion")
            << u"other@0 atom@1 deleted@2"_qs << QList<qint64>{};
    }
    void asks()
    {
        QFETCH(QString, run);
        QFETCH(QList<qint64>, asked);
        std::optional<uint32_t> workspace;
        qint64 now = 0;
        QList<qint64> heard;
        DeskWatch::Hooks hooks;
        hooks.workspace = [&workspace] { return workspace; };
        hooks.askEveryWorkspace = [&heard, &now] { heard << now; };
        hooks.now = [&now] { return now; };
        DeskWatch watch(kNetWmDesktop, hooks);
        watch.watch(kWindow);
        for (const QString &word : run.split(u' ')) {
            const QStringList parts = word.split(u'@');
            now = parts[1].toLongLong();
            xcb_property_notify_event_t e{};
            e.response_type = XCB_PROPERTY_NOTIFY;
            e.window = kWindow;
            e.atom = kNetWmDesktop;
            e.state = XCB_PROPERTY_NEW_VALUE;
            const QString &what = parts[0];
            if (what == u"other")
                e.window = kOtherWindow;
            else if (what == u"atom")
                e.atom = kOtherAtom;
            else if (what == u"deleted")
                e.state = XCB_PROPERTY_DELETE;
            workspace = what == u"none"  ? std::nullopt
                        : what == u"all" ? std::optional<uint32_t>(kAll)
                                         : std::optional<uint32_t>(what.toUInt());
            if (what == u"other" || what == u"atom" || what == u"deleted")
                workspace = 0; // named, but not in a notify of the watched window's workspace
            QVERIFY(!feedXcb(watch, &e));
        }
        QCOMPARE(heard, asked);
    }
};

QTEST_APPLESS_MAIN(TestDeskWatch)
#include "tst_deskwatch.moc"
