// ofTrueTypeFontBatch: how much the TrueType fonts keep for drawing between strings.
//
// Internal, for the tests: the storage drawString fills with glyph quads is shared by every
// font and bounded by OF_TTF_BATCH_GLYPHS (ofTrueTypeFont.h), however long a string was drawn.
#pragma once

#include <cstddef>

// The glyph quads the shared batch storage has room for now: 0 before the first draw, then
// OF_TTF_BATCH_GLYPHS.
size_t ofTrueTypeBatchCapacity();
