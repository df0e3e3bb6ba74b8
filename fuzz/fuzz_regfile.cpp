// Feeds arbitrary bytes to the settings file parser. Whatever it reads must serialize to
// text that reads back as the same keys and values, with nothing unreadable.
#include "regfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using ravix::RegFile;
    const RegFile first =
        RegFile::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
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
    return 0;
}
