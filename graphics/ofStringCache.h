// ofStringCache: the geometry of the strings a font drew last, so that drawing an unchanged
// string again copies its quads instead of laying it out anew.
//
// Internal to ofTrueTypeFont. A map from text to a run of floats, bounded two ways: at most
// maxStrings entries and at most maxBytes bytes, an entry counting its text, its floats and a
// fixed kEntryOverhead for the bookkeeping around them. Putting a new entry evicts the least
// recently used ones (a find counts as a use) until both bounds hold again, so a sketch that
// draws ever new strings (a clock, a counter) keeps the cache at its bound instead of growing
// it. An entry that alone would break a bound is not kept. Finding never allocates.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ofStringCache {
public:
    // What an entry costs beyond its text and floats: the list node, the index slot and the two
    // containers' own fields, rounded up.
    static constexpr size_t kEntryOverhead = 128;

    ofStringCache(size_t maxStrings, size_t maxBytes);
    // The index points into the entries: a cache is neither copied nor moved.
    ofStringCache(const ofStringCache&) = delete;
    ofStringCache& operator=(const ofStringCache&) = delete;

    // The floats kept for text, now the most recently used; null when none are kept. The
    // pointer is good until the next put or clear.
    const std::vector<float>* find(std::string_view text);

    // Keeps count floats for text, replacing any kept before, then evicts the least recently
    // used entries until the bounds hold. Returns whether the entry was kept.
    bool put(std::string_view text, const float* floats, size_t count);

    void clear();

    size_t size() const { return entries.size(); }
    size_t bytes() const { return usedBytes; }
    // How many finds found their text, since the cache was made.
    size_t hits() const { return found; }

    // What an entry of that much text and that many floats counts against maxBytes.
    static size_t entryBytes(size_t textBytes, size_t floats) {
        return textBytes + floats * sizeof(float) + kEntryOverhead;
    }

private:
    struct Entry {
        std::string text;
        std::vector<float> floats;
    };
    using Entries = std::list<Entry>;  // most recently used first

    void erase(Entries::iterator entry);

    size_t maxStrings;
    size_t maxBytes;
    size_t usedBytes = 0;
    size_t found = 0;
    Entries entries;
    // Keys view the text inside each entry, which a list node keeps in place.
    std::unordered_map<std::string_view, Entries::iterator> index;
};
