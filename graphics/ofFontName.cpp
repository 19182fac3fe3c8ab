#include "ofFontName.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace {

// The generic families: any match fontconfig gives for them will do.
constexpr const char* kGenericFamilies[] = {"sans-serif", "serif", "monospace", "sans", "mono"};

constexpr const char* kFontExtensions[] = {".ttf", ".otf",  ".ttc",  ".pfa",
                                           ".pfb", ".woff", ".woff2"};

bool endsWithIgnoringCase(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Family names compared as fontconfig compares them: without regard to ASCII case or to
// spaces, so "dejavusans" is "DejaVu Sans".
std::string folded(const char* family) {
    std::string key;
    for (const char* c = family; *c; ++c)
        if (*c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return key;
}

bool sameFamily(const FcChar8* a, const char* b) {
    return folded(reinterpret_cast<const char*>(a)) == folded(b);
}

// fontconfig's configuration, loaded at the first name looked up (which reads the installed
// fonts' cache) and released at exit, so that the process ends holding nothing of it: a leak
// checker then sees only patterns a caller failed to destroy. True when it loaded.
bool fontconfigReady() {
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

bool ofIsFontName(const std::string& text) {
    // A NUL would cut the name short for fontconfig; such text is left to the file check.
    if (text.empty() || text.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return false;
    for (const char* extension : kFontExtensions)
        if (endsWithIgnoringCase(text, extension)) return false;
    struct stat status;
    return stat(text.c_str(), &status) != 0;
}

bool ofFindFontFile(const std::string& name, std::string& file, std::string& error) {
    if (!fontconfigReady()) {
        error = "fontconfig could not load its configuration";
        return false;
    }
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (!pattern) {
        error = "not a font name fontconfig can read";
        return false;
    }
    // The family asked for, copied before substitution adds fontconfig's fallbacks to it.
    FcChar8* askedValue = nullptr;
    if (FcPatternGetString(pattern.get(), FC_FAMILY, 0, &askedValue) != FcResultMatch) {
        error = "the name gives no family";
        return false;
    }
    const std::string asked(reinterpret_cast<const char*>(askedValue));
    const bool generic = std::any_of(
        std::begin(kGenericFamilies), std::end(kGenericFamilies), [&](const char* family) {
            return sameFamily(reinterpret_cast<const FcChar8*>(asked.c_str()), family);
        });

    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matchedFile = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &matchedFile) != FcResultMatch) {
        error = "no installed font matches it (fontconfig found no fonts at all)";
        return false;
    }
    if (!generic) {
        // A font may carry its family under several names (localised ones): any will do.
        bool found = false;
        FcChar8* family = nullptr;
        for (int i = 0;
             !found && FcPatternGetString(match.get(), FC_FAMILY, i, &family) == FcResultMatch; ++i)
            found = sameFamily(family, asked.c_str());
        if (!found) {
            FcChar8* nearest = nullptr;
            FcPatternGetString(match.get(), FC_FAMILY, 0, &nearest);
            error = "no installed font has the family \"" + asked + "\" (the nearest, " +
                    (nearest ? reinterpret_cast<const char*>(nearest) : "unnamed") +
                    ", is another family)";
            return false;
        }
    }
    file = reinterpret_cast<const char*>(matchedFile);
    return true;
}
