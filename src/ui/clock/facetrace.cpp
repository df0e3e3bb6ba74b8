#include "facetrace.h"

#include "clockwindow.h"
#include "facelabel.h"

#include <QDateTime>
#include <QFile>

namespace ravix {

void traceFacesIfAsked(ClockWindow &window)
{
    const QString path = qEnvironmentVariable("RAVIX_TRACE_FACE");
    if (path.isEmpty())
        return;
    const FaceLabel *face = &window.face();
    auto *file = new QFile(path, &window);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        delete file;
        return;
    }
    // Directly, inside the tick: the line's moment is the moment the face was set.
    QObject::connect(
        &window, &ClockWindow::ticked, file,
        [file, face] {
            file->write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' +
                        face->text().toUtf8() + '\n');
            file->flush();
        },
        Qt::DirectConnection);
}

} // namespace ravix
