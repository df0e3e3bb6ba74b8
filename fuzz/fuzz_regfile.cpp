// Feeds arbitrary bytes to the settings file parser. Whatever it reads must serialize to
// text that reads back as the same keys and values, with nothing unreadable; and reading
// the bytes in small pieces must give exactly what reading them at once gives.
#include "piecebuffer.h"
#include "regfile.h"

#include <cstdint>
#include <cstdlib>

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

    ravix::test::PieceBuffer device(bytes.toByteArray(), size > 0 ? 1 + data[0] % 16 : 1);
    if (!(RegFile::read(device) == first))
        std::abort();
    return 0;
}
