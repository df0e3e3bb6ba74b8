/*
 * Builds the dialogs' font on a family list created once, at the first call, and shared by
 * reference.
 */
#include "dialogfont.h"

namespace ravix {

const QStringList &japaneseFamilies()
{
    static const QStringList families = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                         QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                                         QStringLiteral("sans-serif")};
    return families;
}

QFont dialogFont()
{
    QFont font;
    font.setFamilies(japaneseFamilies());
    // In pixels, so the height does not follow the font DPI.
    font.setPixelSize(12);
    return font;
}

} // namespace ravix
