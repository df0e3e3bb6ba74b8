// A device that hands out at most a given number of bytes per read, so that a reader meets
// its input cut at every place: the settings file's tests and its fuzzer read through it.
// QtCore alone, so that the fuzzer can take it without the rest of the test support.
#pragma once

#include <QBuffer>

namespace ravix::test {

class PieceBuffer : public QBuffer
{
public:
    PieceBuffer(const QByteArray &data, qint64 piece) : m_piece(piece)
    {
        setData(data);
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        return QBuffer::readData(data, qMin(maxSize, m_piece));
    }

private:
    qint64 m_piece;
};

} // namespace ravix::test
