// The string cache on its own: finding what was put, the least recently used entry evicted
// first by either bound, entries too large refused, and its byte count always the sum of its
// entries' costs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofStringCache.h"

namespace {

const std::vector<float> kFloats = {1, 2, 3, 4, 5, 6, 7, 8};

size_t costOf(const std::string& text, size_t floats = 8) {
    return ofStringCache::entryBytes(text.size(), floats);
}

TEST(StringCache, FindsWhatWasPutAndNothingElse) {
    ofStringCache cache(4, 1 << 20);
    EXPECT_EQ(cache.find("a"), nullptr);
    ASSERT_TRUE(cache.put("a", kFloats.data(), kFloats.size()));
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), kFloats);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(cache.find(std::string_view("ab", 1)), cache.find("a")) << "a view finds it too";
    EXPECT_EQ(cache.bytes(), costOf("a"));

    // Putting the same text again replaces its floats and its cost.
    const float two[2] = {9, 10};
    ASSERT_TRUE(cache.put("a", two, 2));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find("a"), std::vector<float>({9, 10}));
    EXPECT_EQ(cache.bytes(), costOf("a", 2));
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.find("a"), nullptr);
}

// Which of "a", "b", "c" survive once "d" is put into a cache that holds three of them, after
// the uses given.
struct Eviction {
    const char* name;
    std::vector<std::string> used;  // found, in this order, after a, b and c were put
    std::vector<std::string> kept;
    std::string evicted;
};

void PrintTo(const Eviction& c, std::ostream* os) { *os << c.name; }

class StringCacheEviction : public ::testing::TestWithParam<Eviction> {};

TEST_P(StringCacheEviction, DropsTheLeastRecentlyUsedFirst) {
    for (const bool byBytes : {false, true}) {
        // Bound by count (three strings), or by bytes (room for three entries, not four).
        ofStringCache cache(byBytes ? 100 : 3, byBytes ? 3 * costOf("a") + 1 : 1 << 20);
        for (const char* text : {"a", "b", "c"}) cache.put(text, kFloats.data(), kFloats.size());
        for (const std::string& text : GetParam().used) ASSERT_NE(cache.find(text), nullptr);
        ASSERT_TRUE(cache.put("d", kFloats.data(), kFloats.size()));
        EXPECT_EQ(cache.size(), 3u) << (byBytes ? "by bytes" : "by count");
        EXPECT_EQ(cache.find(GetParam().evicted), nullptr) << (byBytes ? "by bytes" : "by count");
        for (const std::string& text : GetParam().kept)
            EXPECT_NE(cache.find(text), nullptr) << text << (byBytes ? " by bytes" : " by count");
        EXPECT_EQ(cache.bytes(), 3 * costOf("a"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringCacheEviction,
    ::testing::Values(Eviction{"OldestPutWhenNoneWasUsed", {}, {"b", "c", "d"}, "a"},
                      Eviction{"AFindKeepsTheOldest", {"a"}, {"a", "c", "d"}, "b"},
                      Eviction{"UsedInReverse", {"c", "b", "a"}, {"a", "b", "d"}, "c"},
                      Eviction{"UsedTwice", {"b", "a", "b"}, {"a", "b", "d"}, "c"}),
    [](const ::testing::TestParamInfo<Eviction>& info) { return std::string(info.param.name); });

TEST(StringCache, ALargeEntryEvictsAsManyAsItNeeds) {
    ofStringCache cache(100, 10 * costOf("a"));
    for (int i = 0; i < 10; ++i) cache.put(std::string(1, char('a' + i)), kFloats.data(), 8);
    ASSERT_EQ(cache.size(), 10u);
    // Worth four small entries: the four least recently used go.
    const size_t floats = (3 * costOf("a") + 8 * sizeof(float) - costOf("big", 0)) / sizeof(float);
    const std::vector<float> big(floats, 1.0f);
    ASSERT_TRUE(cache.put("big", big.data(), big.size()));
    EXPECT_LE(cache.bytes(), 10 * costOf("a"));
    for (const char* gone : {"a", "b", "c", "d"}) EXPECT_EQ(cache.find(gone), nullptr) << gone;
    for (const char* kept : {"e", "f", "g", "h", "i", "j", "big"})
        EXPECT_NE(cache.find(kept), nullptr) << kept;
}

TEST(StringCache, RefusesWhatCannotFitAndKeepsTheRest) {
    ofStringCache cache(2, costOf("a") * 2);
    ASSERT_TRUE(cache.put("a", kFloats.data(), kFloats.size()));
    const std::vector<float> tooMany(costOf("a") * 2 / sizeof(float), 0.0f);
    EXPECT_FALSE(cache.put("huge", tooMany.data(), tooMany.size()));
    EXPECT_FALSE(cache.put("null", nullptr, 4)) << "floats claimed but none given";
    EXPECT_EQ(cache.find("huge"), nullptr);
    EXPECT_NE(cache.find("a"), nullptr) << "a refused entry evicts nothing";
    EXPECT_EQ(cache.bytes(), costOf("a"));
    EXPECT_TRUE(cache.put("", nullptr, 0)) << "no floats is an entry like any other";
    EXPECT_NE(cache.find(""), nullptr);

    ofStringCache none(0, 1 << 20);
    EXPECT_FALSE(none.put("a", kFloats.data(), kFloats.size()));
    EXPECT_EQ(none.size(), 0u);
}

// Ever new strings of every length: the bounds hold after every put, and the byte count is the
// sum of what is kept.
TEST(StringCache, ManyDistinctStringsStayWithinBothBounds) {
    constexpr size_t kStrings = 16, kBytes = 16 * 1024;
    ofStringCache cache(kStrings, kBytes);
    std::vector<float> floats(2048, 0.5f);
    std::vector<std::string> recent;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = "string " + std::to_string(i);
        const size_t count = static_cast<size_t>((i * 37) % 600);
        cache.put(text, floats.data(), count);
        ASSERT_LE(cache.size(), kStrings) << i;
        ASSERT_LE(cache.bytes(), kBytes) << i;
    }
    size_t sum = 0;
    for (int i = 20000 - 200; i < 20000; ++i) {
        const std::string text = "string " + std::to_string(i);
        if (const std::vector<float>* kept = cache.find(text))
            sum += ofStringCache::entryBytes(text.size(), kept->size());
    }
    EXPECT_EQ(sum, cache.bytes()) << "every entry kept is among the latest";
    EXPECT_NE(cache.find("string 19999"), nullptr) << "the latest is kept";
}

}  // namespace
