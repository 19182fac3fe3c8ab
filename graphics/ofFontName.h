// ofFontName: a font named by family and style, found among the installed fonts through
// fontconfig.
//
// ofTrueTypeFont::loadFont calls it for a name that is not a file: "DejaVu Sans", "serif",
// "DejaVu Sans Mono:bold". Nothing here logs or keeps state of its own (fontconfig keeps its
// configuration for the process); the font names the name and logs the reason. Call on one
// thread at a time.
#pragma once

#include <string>

// Whether loadFont takes text as a font name rather than a path: it is not empty, holds no
// '/', does not end in a font file's extension (.ttf, .otf, .ttc, .pfa, .pfb, .woff, .woff2,
// in any case) and names no existing file.
bool ofIsFontName(const std::string& text);

// The file of the installed font that fontconfig matches best to name, a fontconfig pattern:
// a family, optionally followed by ':' and styles ("bold", "italic", "bold:italic",
// "weight=200" ...). The generic families sans-serif, serif and monospace (and fontconfig's
// sans and mono) are satisfied by whatever fontconfig picks for them. For any other family,
// fontconfig's best match (it always returns one, falling back to its default font) must be
// that family, compared without regard to case or spaces; else the name fails: no installed
// font has that family. A style the family lacks gives its nearest style. On failure false,
// the reason in error and file left as it was.
bool ofFindFontFile(const std::string& name, std::string& file, std::string& error);
