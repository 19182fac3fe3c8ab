// ofParameter and ofParameterGroup: values, ranges, change events, and JSON through real files.
#include "ofParameter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "ofEventListener.h"

namespace {

// One parameter of every type in a nested group, each with a value that is not its default.
struct Everything {
    ofParameter<float> speed{"speed", 0.1f, -10.0f, 10.0f};
    ofParameter<int> count{"count", 7, 0, 100};
    ofParameter<bool> trails{"trails", true};
    ofParameter<ofColor> tint{"tint", ofColor(12.5f, 200, 3, 128)};
    ofParameter<ofPoint> offset =
        ofParameterVec2("offset", ofPoint(0.3f, -2.25f), ofPoint(-5, -5), ofPoint(5, 5));
    ofParameter<ofPoint> spin{"spin", ofPoint(1.0f / 3.0f, 2, -7), ofPoint(-9, -9, -9),
                              ofPoint(9, 9, 9)};
    ofParameter<std::string> title{"title", "orbits \"quoted\" \xc3\xa9"};
    ofParameterGroup look{"look"};
    ofParameterGroup all{"all"};
    Everything() {
        look.add(tint);
        look.add(offset);
        all.add(speed);
        all.add(count);
        all.add(trails);
        all.add(look);
        all.add(spin);
        all.add(title);
    }
};

std::string snapshot(const Everything& e) { return ofParametersToJson(e.all); }

TEST(ofParameter, SetClampsRefusesNonFiniteAndNotifiesOnlyChanges) {
    ofParameter<float> p("p", 0.5f, 0.0f, 1.0f);
    int calls = 0;
    float seen = -1;
    ofEventListener on(p.changed(), [&](float& v) {
        ++calls;
        seen = v;
    });
    p = 3.0f;
    EXPECT_EQ(p.get(), 1.0f);
    EXPECT_EQ(seen, 1.0f);
    p = 1.0f;  // no change: no notification
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(p.set(NAN));
    EXPECT_FALSE(p.set(INFINITY));
    EXPECT_EQ(p.get(), 1.0f);
    EXPECT_EQ(calls, 1);
    ofParameter<std::string> s("s", "x");
    EXPECT_FALSE(s.set(std::string(OF_PARAMETER_MAX_STRING + 1, 'a')));
    EXPECT_EQ(s.get(), "x");
}

TEST(ofParameter, CopiesShareOneValueAndGroupsRefuseDuplicatesAndThemselves) {
    ofParameter<int> a("a", 1, 0, 10);
    ofParameterGroup g("g");
    EXPECT_TRUE(g.add(a));
    EXPECT_FALSE(g.add(ofParameter<int>("a", 2)));
    EXPECT_FALSE(g.add(g));
    g.getAs<int>("a")->set(5);
    EXPECT_EQ(a.get(), 5);
    EXPECT_EQ(g.getAs<float>("a"), nullptr);
    EXPECT_EQ(g.get("missing"), nullptr);
    EXPECT_EQ(g.get(99), nullptr);
}

TEST(ofParameterJson, EveryTypeRoundTripsExactlyThroughAFile) {
    TempFolder folder{"ofParameter"};
    Everything saved;
    std::string error;
    ASSERT_TRUE(ofSaveParameters(saved.all, folder.file("p.json"), error)) << error;

    Everything loaded;
    loaded.speed = 9.0f;
    loaded.count = 1;
    loaded.trails = false;
    loaded.tint = ofColor(0, 0, 0, 0);
    loaded.offset = ofPoint(1, 1);
    loaded.spin = ofPoint(0, 0, 0);
    loaded.title = "";
    ASSERT_TRUE(ofLoadParameters(loaded.all, folder.file("p.json"), error)) << error;
    EXPECT_EQ(loaded.speed.get(), 0.1f);
    EXPECT_EQ(loaded.count.get(), 7);
    EXPECT_TRUE(loaded.trails.get());
    EXPECT_EQ(loaded.tint->r, 12.5f);
    EXPECT_EQ(loaded.tint->a, 128.0f);
    EXPECT_EQ(loaded.offset->y, -2.25f);
    EXPECT_EQ(loaded.spin->x, 1.0f / 3.0f);
    EXPECT_EQ(loaded.title.get(), saved.title.get());
    EXPECT_EQ(snapshot(loaded), snapshot(saved));
    // The nesting and the point's two components, as written.
    EXPECT_NE(snapshot(saved).find("\"look\": {"), std::string::npos);
    EXPECT_NE(snapshot(saved).find("\"offset\": [\n      0.30000001192092896,\n      -2.25\n    ]"),
              std::string::npos)
        << snapshot(saved);
}

TEST(ofParameterJson, UnknownNamesWarnAndOutOfRangeClamps) {
    Everything e;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ofParametersFromJson(e.all, "{\n\"nope\": 1,\n\"count\": 500,\n\"speed\": 2}",
                                     error, &warnings))
        << error;
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "line 2, column 9: nope: no such parameter; skipped");
    EXPECT_EQ(warnings[1], "line 3, column 10: count: out of range; clamped");
    EXPECT_EQ(e.count.get(), 100);
    EXPECT_EQ(e.speed.get(), 2.0f);
}

// Each row is wrong somewhere on its second (or later) line and must leave every value alone.
struct BadRow {
    const char* name;
    std::string text;
    std::string where;  // the start of the error: its line and column
    const char* says;   // a word of the reason
};

std::string deep(int levels) {
    std::string s = "{\"look\":\n";
    for (int i = 0; i < levels; ++i) s += "[";
    return s;
}

TEST(ofParameterJson, MalformedAndHostileTextGivesItsPlaceAndChangesNothing) {
    const std::vector<BadRow> rows = {
        {"truncated", "{\n\"speed\": 1,\n", "line 3, column 1", "malformed"},
        {"trailing comma", "{\"speed\": 1,\n}", "line 2, column 1", "malformed"},
        {"NaN", "{\"count\": 3,\n\"speed\": NaN}", "line 2, column 10", "malformed"},
        {"Infinity", "{\n  \"speed\": -Infinity}", "line 2, column 13", "malformed"},
        {"string for a float", "{\"count\": 3,\n\"speed\": \"fast\"}", "line 2, column 10",
         "number expected"},
        {"fraction for an int", "{\"speed\": 3,\n\"count\": 2.5}", "line 2, column 10", "fraction"},
        {"number for a bool", "{\"speed\": 3,\n\"trails\": 1}", "line 2, column 11",
         "true or false"},
        {"huge float", "{\"count\": 3,\n\"speed\": 1e39}", "line 2, column 10", "beyond"},
        {"overflowing double", "{\"count\": 3,\n\"speed\": 1e400}", "line 2, column 14",
         "overflow"},
        {"huge int", "{\"speed\": 3,\n\"count\": 99999999999999999999}", "line 2, column 10",
         "beyond"},
        {"int past 32 bits", "{\"speed\": 3,\n\"count\": 4294967296}", "line 2, column 10",
         "beyond"},
        {"short colour", "{\"look\": {\n\"tint\": [1, 2]}}", "line 2, column 9", "array of 3 or 4"},
        {"three for a vec2", "{\"look\": {\n\"offset\": [1, 2, 3]}}", "line 2, column 11",
         "array of 2"},
        {"string in a colour", "{\"look\": {\n\"tint\": [1, \"2\", 3]}}", "line 2, column 9",
         "number expected"},
        {"group not an object", "{\"speed\": 3,\n\"look\": 5}", "line 2, column 9",
         "object expected"},
        {"10 MB string", "{\"speed\": 3,\n\"title\": \"" + std::string(10 << 20, 'x') + "\"}",
         "line 2, column 10", "limit"},
        {"deep nesting", deep(100000), "line 2, column 32", "nesting"},
        {"not an object", "\n[1, 2]", "line 1, column 1", "object"},
        {"garbage bytes", std::string("{\"speed\": 1,\n\"\xff\x00\x01", 16), "line 2, column 2",
         "malformed"},
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.name);
        Everything e;
        const std::string before = snapshot(e);
        std::string error;
        EXPECT_FALSE(ofParametersFromJson(e.all, row.text, error));
        EXPECT_EQ(error.rfind(row.where + ":", 0), 0u) << error.substr(0, 200);
        EXPECT_NE(error.find(row.says), std::string::npos) << error.substr(0, 200);
        EXPECT_EQ(snapshot(e), before);
    }
}

TEST(ofParameterJson, FilesThatCannotBeReadOrWrittenReportWhy) {
    TempFolder folder{"ofParameter"};
    Everything e;
    const std::string before = snapshot(e);
    std::string error;
    EXPECT_FALSE(ofLoadParameters(e.all, folder.file("missing.json"), error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(ofSaveParameters(e.all, folder.file("no/such/folder.json"), error));
    EXPECT_EQ(snapshot(e), before);
}

TEST(ofParameterJson, ARenderRecordLoadsAsTheParametersItHolds) {
    Everything e;
    std::string error;
    ASSERT_TRUE(ofParametersFromJson(e.all, "{\"seed\": 4, \"parameters\": {\"count\": 9}}", error))
        << error;
    EXPECT_EQ(e.count.get(), 9);
}

}  // namespace
