// The system copy of the UI typeface, loaded once for all text tests.
#pragma once

#include "engine/ui/text/Font.h"

namespace engine::test {

inline const char* kRegularFontPath = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
inline const char* kBoldFontPath = "/usr/share/fonts/opentype/inter/Inter-Bold.otf";

inline const FontSet& Fonts() {
    static const FontSet fonts = FontSet::Load(kRegularFontPath, kBoldFontPath);
    return fonts;
}

}  // namespace engine::test
