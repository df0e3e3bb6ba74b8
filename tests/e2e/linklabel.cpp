// Shows the clock's link label on its own, wired to the desktop's link opener and
// process start exactly as in the clock, so that the end-to-end test can click it on a
// real X server:
//   ravix_linklabel TEXT
#include "desktoplinkopener.h"
#include "htlabel.h"
#include "qprocessstarter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ravix::DesktopLinkOpener links;
    ravix::QProcessStarter processes;
    ravix::THTLabel label(links, processes);
    label.setObjectName(QStringLiteral("HTLabel1"));
    label.setWindowTitle(QStringLiteral("ravix link label"));
    label.setText(QString::fromLocal8Bit(argv[1]));
    label.setMargin(20);
    label.show();
    return app.exec();
}
