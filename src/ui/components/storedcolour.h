// The stored form of the clock's colours: red in the low byte, then green and blue.
#pragma once

#include <QColor>

namespace ravix {

inline QColor fromStoredColour(qint32 value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

inline qint32 toStoredColour(const QColor &colour)
{
    return qint32(colour.red() | colour.green() << 8 | colour.blue() << 16);
}

} // namespace ravix
