#include "clockicon.h"

#include <QSize>
#include <QString>

namespace ravix {

// The pictures are rendered from the installed SVG icon when the program is built, so the
// windows, the tray and the application menu show one and the same clock.
QIcon clockIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/io.github.morvane.ravix.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace ravix
