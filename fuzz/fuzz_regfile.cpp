// Feeds arbitrary bytes to the settings file parser. Whatever it reads must serialize to
// text that reads back as the same keys and values, with nothing unreadable; and reading
// the bytes in small pieces must give exactly what reading them at once gives.
#include "regfile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {

// Hands out at most `piece` bytes per read.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using ravix::RegFile;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RegFile first = RegFile::parse(bytes);
    const QByteArray text = first.serialize();
    RegFile again = RegFile::parse(text);
    if (again.unreadableLines != 0 || again.commentLines != 0)
        std::abort();
    again.unreadableLines = first.unreadableLines;
    again.commentLines = first.commentLines;
    if (!(again == first))
        std::abort();
    if (again.serialize() != text)
        std::abort();

    PieceBuffer device(bytes.toByteArray(), size > 0 ? 1 + data[0] % 16 : 1);
    if (!(RegFile::read(device) == first))
        std::abort();
    return 0;
}
