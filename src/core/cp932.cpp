#include "cp932.h"

#include <unicode/ucnv.h>

namespace ravix {

namespace {

// One converter per thread, opened on first use.
class Cp932Converter
{
public:
    Cp932Converter()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_cnv = ucnv_open("windows-31j", &status);
        if (U_FAILURE(status)) {
            m_cnv = nullptr;
            return;
        }
        char sub[8];
        int8_t len = sizeof sub;
        status = U_ZERO_ERROR;
        ucnv_getSubstChars(m_cnv, sub, &len, &status);
        m_substituteSize = U_SUCCESS(status) && len > 0 ? len : 1;
    }
    ~Cp932Converter()
    {
        if (m_cnv)
            ucnv_close(m_cnv);
    }
    Cp932Converter(const Cp932Converter &) = delete;
    Cp932Converter &operator=(const Cp932Converter &) = delete;

    // Bytes of one code point (one or two UTF-16 units).
    qsizetype size(const QChar *units, qsizetype count)
    {
        if (count == 1 && units[0].unicode() < 0x80)
            return 1;
        if (!m_cnv)
            return count == 1 ? 2 : m_substituteSize;
        char buf[16];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(m_cnv);
        const int32_t n = ucnv_fromUChars(m_cnv, buf, sizeof buf, reinterpret_cast<const UChar *>(units),
                                          int32_t(count), &status);
        // A lone surrogate cannot be converted at all: it counts as the substitute.
        return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? n : m_substituteSize;
    }

private:
    UConverter *m_cnv = nullptr;
    qsizetype m_substituteSize = 1;
};

Cp932Converter &converter()
{
    thread_local Cp932Converter cnv;
    return cnv;
}

// Length in UTF-16 units of the code point starting at i.
qsizetype codePointLength(const QString &text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

qsizetype cp932Size(const QString &text)
{
    Cp932Converter &cnv = converter();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = codePointLength(text, i);
        bytes += cnv.size(text.constData() + i, len);
        i += len;
    }
    return bytes;
}

QString truncateToCp932Bytes(const QString &text, qsizetype maxBytes)
{
    // No character takes more than two bytes, not even one that CP932 lacks (its
    // substitute has two), so a text of at most half as many characters as bytes fits
    // whole. Such a text, the tray's usual tip, never opens the converter, whose tables
    // would stay in memory for the clock's whole life.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size() && characters <= maxBytes / 2; i += codePointLength(text, i))
        ++characters;
    if (characters <= maxBytes / 2)
        return text;
    Cp932Converter &cnv = converter();
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = codePointLength(text, i);
        const qsizetype size = cnv.size(text.constData() + i, len);
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += len;
    }
    return text.left(i);
}

} // namespace ravix
