// ofTrueTypeFontBatch: how much the TrueType fonts keep for drawing between strings.
//
// Internal, for the tests: the storage drawString fills with glyph quads is shared by every
// font and bounded by OF_TTF_BATCH_GLYPHS (ofTrueTypeFont.h), however long a string was drawn;
// each font's cache of string geometry by OF_TTF_STRING_CACHE_STRINGS and
// OF_TTF_STRING_CACHE_BYTES, however many distinct strings were drawn.
#pragma once

#include <cstddef>

// The glyph quads the shared batch storage has room for now: 0 before the first draw, then
// OF_TTF_BATCH_GLYPHS.
size_t ofTrueTypeBatchCapacity();

// What one font's string cache holds now: strings and the bytes they count against
// OF_TTF_STRING_CACHE_BYTES (ofStringCache::entryBytes), and how many draws since the font was
// loaded were copied from it; all 0 for a font not loaded.
struct ofTrueTypeStringCacheUse {
    size_t strings = 0;
    size_t bytes = 0;
    size_t hits = 0;
};
class ofTrueTypeFont;
ofTrueTypeStringCacheUse ofTrueTypeStringCacheUseOf(const ofTrueTypeFont& font);
