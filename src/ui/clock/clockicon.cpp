#include "clockicon.h"

#include "clockiconpixels.h"

#include <QImage>
#include <QPixmap>

namespace ravix {

// The same pictures as the installed icon, so the windows, the tray and the application
// menu show one and the same clock.
QIcon clockIcon()
{
    QIcon icon;
    for (const IconPicture &picture : clockIconPictures()) {
        const QImage image(reinterpret_cast<const uchar *>(picture.argb), picture.size, picture.size,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace ravix
