// Whether the desktop can show the clock's Japanese texts at all: without a font that
// covers Japanese, the menu, the dialogs and the date hint are rows of empty boxes.
#pragma once

namespace ravix {

// The Debian package that brings the fonts the clock looks for first.
inline constexpr char kJapaneseFontPackage[] = "fonts-ipafont-gothic";

// True when fontconfig knows at least one font with Japanese coverage (as
// `fc-list :lang=ja` would list it).
bool japaneseFontInstalled();

} // namespace ravix
