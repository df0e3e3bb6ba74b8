// Byte counts of texts as the Japanese Windows code page (CP932, Shift-JIS) counts them,
// for limits that are stated in bytes, such as the 63-byte tip of the tray icon.
#pragma once

#include <QString>

namespace ravix {

// The number of CP932 bytes of the text; characters that CP932 lacks count as the
// converter's substitute.
qsizetype cp932Size(const QString &text);

// The longest beginning of the text that fits in maxBytes CP932 bytes, never cutting a
// character (nor a surrogate pair) in half.
QString truncateToCp932Bytes(const QString &text, qsizetype maxBytes);

} // namespace ravix
