// ofBitmapFont: the built-in 8x13 fixed-width bitmap font and its glyph routine.
//
// Each glyph record is 15 bytes: the width (8, which is also the advance), then 14 rows of one
// byte each, bottom row first, most significant bit leftmost. The cell's origin is 3 rows above
// its bottom, so rows 0..2 hold descenders. Codes 0..126 and 160..255 have their own images
// (ISO 8859-1, with line-drawing and symbol glyphs at 1..31 and a dotted square at 0); codes
// 127..159 map to the blank space.
#pragma once

// The 256 glyph records, indexed by character code.
extern const unsigned char* const bmpChar_8x13_Map[256];

// Draws the glyph for code at the current raster position and advances it 8 pixels. Codes
// outside 0..255 draw nothing and leave the raster position where it is. The rows are read with
// the current unpack modes: called directly (ofDrawBitmapString sets them itself), it needs
// GL_UNPACK_ALIGNMENT 1 and the other GL_UNPACK_* modes at their defaults.
void ofDrawBitmapCharacter(int code);
