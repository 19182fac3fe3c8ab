// ofseries-plan: the variations of a series, for ofseries (scripts/series).
//
//     ofseries-plan FOLDER [--seeds A-B] [--params FILE]
//
// Every seed from A to B (default 1-1) with every parameter set of FILE: a JSON list of
// parameter objects ([{"speed": 1}, {"speed": 2, "look": {"tint": [255, 0, 0]}}]) or a grid
// ({"grid": {"speed": [1, 2], "look/tint": [[255, 0, 0], [0, 0, 255]]}}: every combination,
// the first name varying slowest; a name with slashes is a member of nested groups). Writes
// FOLDER/plan.tsv, one line per variation "INDEX<TAB>SEED<TAB>PARAMS<TAB>LABEL" (PARAMS the
// variation's file FOLDER/params/INDEX.json, or "-" without parameters; LABEL "seed 3 speed=2"),
// and the parameter files. Bad usage or a bad file: one line on standard error, status 2,
// nothing written.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

// Caps both the combinations of one grid and the total of seeds times sets, so it bounds the sets
// held in memory as well as the files written.
constexpr unsigned long long kMaxVariations = 100000;

[[noreturn]] void fail(const std::string& what) {
    fprintf(stderr, "ofseries: %s\n", what.c_str());
    exit(2);
}

// A lone number stands for both ends: "7" gives 7 to 7. The split is at the first dash, so "-5"
// fails on an empty first part and "1-2-3" on the dash left in the second.
bool parseSeeds(const std::string& text, unsigned long long& first, unsigned long long& last) {
    const size_t dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    auto number = [](const std::string& s, unsigned long long& out) {
        // At most ten digits, and digits only, keep stoull from throwing; the range check below
        // then rejects values such as 9999999999.
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoull(s);
        return out <= 4294967295ULL;
    };
    return number(a, first) && number(b, last) && first <= last;
}

// "look/tint" = v into the object, making the groups on the way.
void setPath(Json& object, const std::string& path, const Json& value) {
    Json* at = &object;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // Without a further slash the count wraps to a huge value, which substr cuts at the end of
        // the name.
        const std::string name = path.substr(start, slash - start);
        if (slash == std::string::npos) {
            (*at)[name] = value;
            return;
        }
        at = &(*at)[name];
        // A group not seen before arrives here as null and becomes an object. A plain value
        // already under that name is replaced, so a grid naming "look" and then "look/tint" keeps
        // only the group.
        if (!at->is_object()) *at = Json::object();
        start = slash + 1;
    }
}

std::vector<Json> gridSets(const Json& grid) {
    if (!grid.is_object() || grid.empty()) fail("\"grid\" must be an object of value lists");
    unsigned long long count = 1;
    for (auto it = grid.begin(); it != grid.end(); ++it) {
        if (!it.value().is_array() || it.value().empty())
            fail("grid \"" + it.key() + "\": give a non-empty list of values");
        count *= it.value().size();
        // Checked after each factor, so count is at most 100000 before the next multiplication and
        // the product cannot wrap.
        if (count > kMaxVariations) fail("the grid has more than 100000 combinations");
    }
    std::vector<Json> sets;
    for (unsigned long long n = 0; n < count; ++n) {
        Json set = Json::object();
        // Reads n as a mixed-radix number, one digit per name. With speed [1, 2] and two tints,
        // count is 4; for n = 2 the stride becomes 2, picking speed 2 with rest 0, then 1, picking
        // the first tint.
        unsigned long long rest = n, stride = count;
        for (auto it = grid.begin(); it != grid.end(); ++it) {
            stride /= it.value().size();
            setPath(set, it.key(), it.value()[rest / stride]);
            rest %= stride;
        }
        sets.push_back(set);
    }
    return sets;
}

std::vector<Json> readSets(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path + ": " + strerror(errno));
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    try {
        doc = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        fail(path + ": " + e.what());
    }
    if (doc.is_object() && doc.contains("grid")) return gridSets(doc["grid"]);
    // An empty list is refused here because main takes an empty result to mean that no parameters
    // were given.
    if (!doc.is_array() || doc.empty())
        fail(path + ": give a list of parameter objects or {\"grid\": {...}}");
    std::vector<Json> sets;
    for (const Json& set : doc) {
        if (!set.is_object()) fail(path + ": every entry of the list must be an object");
        sets.push_back(set);
    }
    return sets;
}

// "speed=2 look/tint=[255,0,0]": the leaves of a set, for a label.
void describe(const Json& set, const std::string& prefix, std::string& out) {
    // Only objects are descended into; an array is a leaf, printed whole. Each leaf brings its own
    // leading space, so the text can be appended straight to "seed 3". An empty object adds
    // nothing.
    for (auto it = set.begin(); it != set.end(); ++it) {
        if (it.value().is_object()) {
            describe(it.value(), prefix + it.key() + "/", out);
        } else {
            out += " " + prefix + it.key() + "=" +
                   it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    }
}

// Values come out of dump with control characters escaped, but names are appended raw, and a tab
// or line break in one would split the plan's row.
std::string clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open leaves the stream in error too, so this one test covers opening, writing and
    // flushing.
    if (!out.flush()) fail(path + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: ofseries-plan FOLDER [--seeds A-B] [--params FILE]");
    const std::string folder = argv[1];
    std::string seeds = "1", paramsFile;
    // Options come in pairs of name and value; a repeated option keeps its last value.
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) fail(std::string(argv[i]) + " needs a value");
        if (!strcmp(argv[i], "--seeds")) {
            seeds = argv[i + 1];
        } else if (!strcmp(argv[i], "--params")) {
            paramsFile = argv[i + 1];
        } else {
            fail(std::string("unknown option ") + argv[i]);
        }
    }
    unsigned long long first = 0, last = 0;
    if (!parseSeeds(seeds, first, last))
        fail("--seeds " + seeds + ": give A-B, whole numbers from 0 to 4294967295 with A <= B");
    // Everything is parsed and counted before the first mkdir, so bad input leaves the disk
    // untouched.
    std::vector<Json> sets;
    if (!paramsFile.empty()) sets = readSets(paramsFile);
    const unsigned long long perSeed = sets.empty() ? 1 : sets.size();
    // Dividing gives the number of seeds that fit: with 3 sets, 33333 pass and 33334 are refused.
    // More than 100000 sets give 0, which refuses even one seed.
    if ((last - first + 1) > kMaxVariations / perSeed) fail("more than 100000 variations");

    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) fail(folder + ": " + strerror(errno));
    const std::string paramsFolder = folder + "/params";
    if (!sets.empty() && mkdir(paramsFolder.c_str(), 0777) != 0 && errno != EEXIST)
        fail(paramsFolder + ": " + strerror(errno));
    std::string plan;
    unsigned long long index = 0;
    // The counter is wider than 32 bits, so the loop still ends when last is 4294967295.
    for (unsigned long long seed = first; seed <= last; ++seed) {
        for (unsigned long long s = 0; s < perSeed; ++s) {
            ++index;
            std::string file = "-", label = "seed " + std::to_string(seed);
            if (!sets.empty()) {
                char name[32];
                // Padded to four digits but not cut: 7 gives /0007.json, 12345 gives /12345.json.
                // The plan's own index column has no padding.
                snprintf(name, sizeof name, "/%04llu.json", index);
                file = paramsFolder + name;
                writeFile(file, sets[s].dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
                describe(sets[s], "", label);
            }
            plan += std::to_string(index) + "\t" + std::to_string(seed) + "\t" + file + "\t" +
                    clean(label) + "\n";
        }
    }
    // Written last, so a parameter file that fails to write ends the run before the plan is
    // touched.
    writeFile(folder + "/plan.tsv", plan);
    return 0;
}
