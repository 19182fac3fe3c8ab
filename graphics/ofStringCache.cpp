#include "ofStringCache.h"

#include <iterator>

// State: the entries, their index and the bytes they count, in the object (ofStringCache.h).

ofStringCache::ofStringCache(size_t maxStrings_, size_t maxBytes_)
    : maxStrings(maxStrings_), maxBytes(maxBytes_) {
    // Buckets for every entry up front: an insertion at the bound never rehashes.
    index.reserve(maxStrings);
}

const std::vector<float>* ofStringCache::find(std::string_view text) {
    const auto entry = index.find(text);
    if (entry == index.end()) return nullptr;
    ++found;
    // Moving the node to the front keeps its address, so the key stays valid.
    entries.splice(entries.begin(), entries, entry->second);
    return &entry->second->floats;
}

// At the bound, the entry put takes over the storage of the last one evicted (its list node,
// its index node, its string's and vector's buffers), so that a sketch drawing a new string
// every frame allocates only when a string is longer than any evicted before.
bool ofStringCache::put(std::string_view text, const float* floats, size_t count) {
    const auto found = index.find(text);
    if (found != index.end()) erase(found->second);
    const size_t cost = entryBytes(text.size(), count);
    if (maxStrings == 0 || cost > maxBytes || (count > 0 && !floats)) return false;
    Entries spare;
    decltype(index)::node_type spareKey;
    while (!entries.empty() && (entries.size() >= maxStrings || usedBytes + cost > maxBytes)) {
        const auto last = std::prev(entries.end());
        usedBytes -= entryBytes(last->text.size(), last->floats.size());
        spareKey = index.extract(last->text);
        spare.splice(spare.begin(), entries, last);
    }
    if (spare.empty())
        entries.emplace_front();
    else
        entries.splice(entries.begin(), spare, spare.begin());
    Entry& entry = entries.front();
    entry.text.assign(text);
    entry.floats.assign(floats, floats + count);
    if (spareKey) {
        spareKey.key() = entry.text;
        spareKey.mapped() = entries.begin();
        index.insert(std::move(spareKey));
    } else {
        index.emplace(entry.text, entries.begin());
    }
    usedBytes += cost;
    return true;
}

void ofStringCache::clear() {
    index.clear();
    entries.clear();
    usedBytes = 0;
}

void ofStringCache::erase(Entries::iterator entry) {
    usedBytes -= entryBytes(entry->text.size(), entry->floats.size());
    index.erase(entry->text);
    entries.erase(entry);
}
