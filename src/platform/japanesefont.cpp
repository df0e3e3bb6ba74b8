/*
 * Asks fontconfig for the families whose language set covers Japanese and tests whether the list
 * is empty.
 */
#include "japanesefont.h"

#include <fontconfig/fontconfig.h>

namespace ravix {

bool japaneseFontInstalled()
{
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return true; // nothing known, nothing to warn about
    FcLangSet *languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8 *>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    // The pattern holds its own copy of the set, so this one can go already.
    FcLangSetDestroy(languages);
    FcObjectSet *family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, family);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(family);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace ravix
