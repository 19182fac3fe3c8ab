// ofMesh's PLY files: save() and load() (ofMesh.h), ASCII only.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ofAtomicFile.h"
#include "ofFileCheck.h"
#include "ofFileUtils.h"
#include "ofMesh.h"
#include "ofUtils.h"

// No file-level state: a file is read into a mesh of its own, swapped in when it is whole.

namespace {

// ---- Writing --------------------------------------------------------------------------------

// Whether every colour component is a whole number of 255ths, so uchar keeps it exactly.
bool bytesKeepColours(const std::vector<ofFloatColor>& colors) {
    // One component that fails makes save() write all colours as floats, since the header gives a
    // single type for the four properties.
    for (const ofFloatColor& c : colors)
        for (float v : {c.r, c.g, c.b, c.a}) {
            // 128/255 scales to 128 and divides back to the same float, so it passes. 0.5 scales
            // to 127.5, rounds to 128 and comes back as about 0.502, so it fails. The range test
            // is negated so that NaN fails too.
            const float scaled = v * 255.0f;
            if (!(v >= 0.0f && v <= 1.0f) || std::nearbyint(scaled) / 255.0f != v) return false;
        }
    return true;
}

// The order of the properties here (position, normal, colour, texture coordinate) is the order of
// the columns in writeBody. Change both together, and pass both the same flags.
void writeHeader(FILE* f, const ofMesh& mesh, bool colours, bool colourBytes, bool tex,
                 bool normals, size_t faces) {
    std::fprintf(f, "ply\nformat ascii 1.0\ncomment written by ofruntime's ofMesh\n");
    std::fprintf(f, "element vertex %zu\nproperty float x\nproperty float y\nproperty float z\n",
                 mesh.getNumVertices());
    if (normals) std::fprintf(f, "property float nx\nproperty float ny\nproperty float nz\n");
    const char* type = colourBytes ? "uchar" : "float";
    if (colours)
        std::fprintf(f, "property %s red\nproperty %s green\nproperty %s blue\nproperty %s alpha\n",
                     type, type, type, type);
    if (tex) std::fprintf(f, "property float s\nproperty float t\n");
    // Without faces the element is left out altogether, and load() then makes the mesh one of
    // points.
    if (faces)
        std::fprintf(f, "element face %zu\nproperty list uchar uint vertex_indices\n", faces);
    std::fprintf(f, "end_header\n");
}

// As a byte, v must have passed bytesKeepColours, which puts the number within 0..255. As a float,
// nine significant digits are enough to read the same value back.
void writeColour(FILE* f, float v, bool asByte) {
    if (asByte)
        std::fprintf(f, " %d", static_cast<int>(std::nearbyint(v * 255.0f)));
    else
        std::fprintf(f, " %.9g", static_cast<double>(v));
}

// The flags promise that the array in question is as long as the vertices; it is indexed by vertex
// without a check.
void writeBody(FILE* f, const ofMesh& mesh, bool colours, bool colourBytes, bool tex, bool normals,
               size_t faces) {
    const auto& v = mesh.getVertices();
    for (size_t i = 0; i < v.size(); ++i) {
        std::fprintf(f, "%.9g %.9g %.9g", double{v[i].x}, double{v[i].y}, double{v[i].z});
        if (normals) {
            const ofPoint& n = mesh.getNormals()[i];
            std::fprintf(f, " %.9g %.9g %.9g", double{n.x}, double{n.y}, double{n.z});
        }
        if (colours) {
            const ofFloatColor& c = mesh.getColors()[i];
            for (float component : {c.r, c.g, c.b, c.a}) writeColour(f, component, colourBytes);
        }
        if (tex) {
            const ofPoint& t = mesh.getTexCoords()[i];
            std::fprintf(f, " %.9g %.9g", double{t.x}, double{t.y});
        }
        std::fputc('\n', f);
    }
    const auto& idx = mesh.getIndices();
    for (size_t k = 0; k < faces; ++k) {
        // Face k takes the three corners from 3k on; without indices these are the vertices
        // themselves, so face 1 is 3 4 5. Corners left over after the last whole triangle are not
        // written: seven indices give two faces.
        const size_t a = 3 * k;
        if (idx.empty())
            std::fprintf(f, "3 %zu %zu %zu\n", a, a + 1, a + 2);
        else
            std::fprintf(f, "3 %u %u %u\n", idx[a], idx[a + 1], idx[a + 2]);
    }
}

// ---- Reading --------------------------------------------------------------------------------

// The vertex properties load() understands, in the mesh's arrays.
enum class Slot { skip, x, y, z, nx, ny, nz, red, green, blue, alpha, s, t };

// One column of a vertex row. isByte is set for every integer type, but store() heeds it for
// colours alone.
struct Property {
    Slot slot = Slot::skip;
    bool isByte = false;  // an integer colour on the 0..255 scale
};

// What readHeader learns and readBody relies on. vertexProperties is in file order, so entry k
// describes number k of each row, and bodyStart is the offset just after the end_header line.
struct Header {
    size_t vertexCount = 0;
    size_t faceCount = 0;
    std::vector<Property> vertexProperties;
    bool faceListSeen = false;
    size_t bodyStart = 0;
};

// Several names share a slot, so u and texture_u are read as s. An unknown name gives skip: its
// column is still read, to keep the later ones in place, and then dropped.
Slot slotNamed(const std::string& name) {
    static const std::pair<const char*, Slot> names[] = {
        {"x", Slot::x},         {"y", Slot::y},         {"z", Slot::z},
        {"nx", Slot::nx},       {"ny", Slot::ny},       {"nz", Slot::nz},
        {"red", Slot::red},     {"green", Slot::green}, {"blue", Slot::blue},
        {"alpha", Slot::alpha}, {"s", Slot::s},         {"t", Slot::t},
        {"u", Slot::s},         {"v", Slot::t},         {"texture_u", Slot::s},
        {"texture_v", Slot::t}};
    for (const auto& [text, slot] : names)
        if (name == text) return slot;
    return Slot::skip;
}

bool isScalarType(const std::string& type) {
    static const char* const types[] = {"char",  "uchar",  "short",   "ushort", "int",   "uint",
                                        "float", "double", "int8",    "uint8",  "int16", "uint16",
                                        "int32", "uint32", "float32", "float64"};
    for (const char* t : types)
        if (type == t) return true;
    return false;
}

// Meant for names that isScalarType has accepted; any other word would count as an integer type
// here.
bool isIntegerType(const std::string& type) {
    return type != "float" && type != "double" && type != "float32" && type != "float64";
}

// Parses the header's lines up to end_header; a reason on failure. Counts are checked against
// the bytes after the header: every vertex row needs at least two bytes a property, every face
// row at least two.
bool readHeader(const char* text, size_t size, Header& h, std::string& why) {
    size_t at = 0;
    std::string element;
    bool formatSeen = false;
    for (int line = 0;; ++line) {
        // The search is bounded by the bytes left, so a header that is cut off ends here with a
        // reason. The end_header line needs its newline as well.
        const char* end = static_cast<const char*>(std::memchr(text + at, '\n', size - at));
        if (!end) {
            why = "the header has no end_header line";
            return false;
        }
        std::string row(text + at, end);
        at = static_cast<size_t>(end - text) + 1;
        // Lets files with CRLF line ends pass the exact comparison with "ply" below.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        char word[4][64] = {};
        // The width 63 leaves room for the NUL in each word. A blank line yields EOF, which is
        // negative, so first is empty and the line is ignored like a comment.
        const int words =
            std::sscanf(row.c_str(), "%63s %63s %63s %63s", word[0], word[1], word[2], word[3]);
        const std::string first = words > 0 ? word[0] : "";
        if (line == 0) {
            if (row != "ply") {
                why = "it does not start with \"ply\"";
                return false;
            }
        } else if (first == "format") {
            if (words < 3 || std::string(word[1]) != "ascii" || std::string(word[2]) != "1.0") {
                why = "only format ascii 1.0 is read";
                return false;
            }
            formatSeen = true;
        } else if (first == "comment" || first == "obj_info" || first.empty()) {
        } else if (first == "element") {
            char* stop = nullptr;
            errno = 0;
            const unsigned long long count = words == 3 ? std::strtoull(word[2], &stop, 10) : 0;
            // The whole word has to be a decimal number: "12x" leaves stop at the x, and a count
            // too large sets errno. The minus is refused by hand because strtoull would turn -1
            // into a huge count.
            if (words != 3 || errno || !stop || *stop || word[2][0] == '-') {
                why = "an element line does not parse: " + row;
                return false;
            }
            element = word[1];
            if (element == "vertex") {
                h.vertexCount = count;
            } else if (element == "face") {
                h.faceCount = count;
            } else if (count != 0) {
                // An unknown element with rows would put numbers into the body that readBody
                // cannot place. With a count of 0 it has no rows, so it is accepted and its
                // properties are ignored.
                why = "the element " + element + " is not read";
                return false;
            }
        } else if (first == "property") {
            // A list property has more than three words and is refused for vertices: its length
            // varies, whereas each vertex row must have a fixed number of columns.
            if (element == "vertex" && words == 3 && isScalarType(word[1])) {
                h.vertexProperties.push_back({slotNamed(word[2]), isIntegerType(word[1])});
            } else if (element == "face" && words == 4 && std::string(word[1]) == "list") {
                h.faceListSeen = true;  // "property list COUNT INDEX name", its first four words
            } else if (element != "vertex" && element != "face") {
            } else {
                why = "a property line is not understood: " + row;
                return false;
            }
        } else if (first == "end_header") {
            break;
        } else {
            why = "a header line is not understood: " + row;
            return false;
        }
    }
    if (!formatSeen) {
        why = "the header has no format line";
        return false;
    }
    h.bodyStart = at;
    const size_t body = size - at;
    // Two bytes are a digit and its separator. With three properties a row needs 6 bytes, so a
    // body of 100 holds at most 16 vertices. The maximum with 1 keeps the divisor above zero when
    // no property is declared.
    const size_t perVertex = 2 * std::max<size_t>(1, h.vertexProperties.size());
    // Dividing the body instead of multiplying the counts cannot overflow. It stops an absurd
    // count here, before readBody loops over it.
    if (h.vertexCount > body / perVertex || h.faceCount > body / 2 ||
        (h.faceCount > 0 && !h.faceListSeen)) {
        why = "the header declares more vertices or faces than the file holds";
        return false;
    }
    return true;
}

// Reads numbers from a NUL-terminated body, a row at a time.
struct Reader {
    // The cursor into the text; a successful read moves it just past the number. Both readers skip
    // newlines too, so a row is a count of numbers and not a line.
    const char* at;
    bool number(double& value) {
        char* stop = nullptr;
        value = std::strtod(at, &stop);
        // strtod leaves stop at the start when it finds no number, which is also how the end of
        // the text shows.
        if (stop == at) return false;
        at = stop;
        return true;
    }
    bool index(unsigned long long& value) {
        while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
        // Demanding a digit refuses signs, since strtoull would wrap a negative number round. In
        // "3.5" the 3 is read, and the next call fails at the point.
        if (*at < '0' || *at > '9') return false;
        char* stop = nullptr;
        errno = 0;
        value = std::strtoull(at, &stop, 10);
        at = stop;
        return errno == 0;
    }
};

// Adds one vertex from one row. The three flags must be the same for all rows, so that each
// optional array ends up as long as the vertices or empty, the lengths at which arraysFor and
// save() use it or leave it out.
void store(ofMesh& mesh, const Header& h, const double* row, bool hasNormals, bool hasColours,
           bool hasTex) {
    ofPoint p, n, st;
    ofFloatColor c;
    for (size_t k = 0; k < h.vertexProperties.size(); ++k) {
        const float v = static_cast<float>(row[k]);
        // Integer colours go from 0..255 to 0..1, so 128 becomes about 0.502, while float colours
        // are taken as they stand.
        const float colour = h.vertexProperties[k].isByte ? static_cast<float>(row[k] / 255.0) : v;
        switch (h.vertexProperties[k].slot) {
            case Slot::x:
                p.x = v;
                break;
            case Slot::y:
                p.y = v;
                break;
            case Slot::z:
                p.z = v;
                break;
            case Slot::nx:
                n.x = v;
                break;
            case Slot::ny:
                n.y = v;
                break;
            case Slot::nz:
                n.z = v;
                break;
            case Slot::red:
                c.r = colour;
                break;
            case Slot::green:
                c.g = colour;
                break;
            case Slot::blue:
                c.b = colour;
                break;
            case Slot::alpha:
                c.a = colour;
                break;
            case Slot::s:
                st.x = v;
                break;
            case Slot::t:
                st.y = v;
                break;
            case Slot::skip:
                break;
        }
    }
    mesh.addVertex(p);
    if (hasNormals) mesh.addNormal(n);
    if (hasColours) mesh.addColor(c);
    if (hasTex) mesh.addTexCoord(st);
}

bool has(const Header& h, Slot slot) {
    for (const Property& p : h.vertexProperties)
        if (p.slot == slot) return true;
    return false;
}

bool readBody(const char* body, const Header& h, ofMesh& mesh, std::string& why) {
    Reader r{body};
    // One property decides for its group: a file with nx but no ny still gets normals, with y as
    // ofPoint constructs it, while ny alone is read and dropped.
    const bool normals = has(h, Slot::nx), colours = has(h, Slot::red), tex = has(h, Slot::s);
    std::vector<double> row(h.vertexProperties.size());
    for (size_t i = 0; i < h.vertexCount; ++i) {
        // Reads every column, skipped ones included; passing over one would shift all the numbers
        // after it.
        for (double& value : row)
            if (!r.number(value)) {
                why = "vertex " + std::to_string(i) + " is cut short or not numbers";
                return false;
            }
        store(mesh, h, row.data(), normals, colours, tex);
    }
    for (size_t f = 0; f < h.faceCount; ++f) {
        unsigned long long count = 0, first = 0, previous = 0, next = 0;
        // The conditions run from left to right and each one moves the cursor, so the order is
        // that of the file: the count, then the first two corners.
        if (!r.index(count) || count < 3 || count > 255 || !r.index(first) || !r.index(previous)) {
            why = "face " + std::to_string(f) + " is cut short or not a list of three or more";
            return false;
        }
        // Splits a longer face into a fan around its first corner: 4 0 1 2 3 gives the triangles 0
        // 1 2 and 0 2 3. A face of n corners gives n - 2.
        for (unsigned long long k = 2; k < count; ++k) {
            if (!r.index(next)) {
                why = "face " + std::to_string(f) + " is cut short";
                return false;
            }
            // Compared in 64 bits before the casts below, so a number too big for ofIndexType is
            // refused and not cut down to a valid index.
            if (first >= h.vertexCount || previous >= h.vertexCount || next >= h.vertexCount) {
                why = "face " + std::to_string(f) + " names a vertex past the " +
                      std::to_string(h.vertexCount) + " declared";
                return false;
            }
            mesh.addTriangle(static_cast<ofIndexType>(first), static_cast<ofIndexType>(previous),
                             static_cast<ofIndexType>(next));
            previous = next;
        }
    }
    return true;
}

}  // namespace

bool ofMesh::save(const std::string& name) const {
    const std::string path = ofToDataPath(name);
    const size_t n = vertices.size();
    // An array that does not match the vertex count is left out of the file, the same rule as for
    // drawing.
    const bool withColours = n > 0 && colors.size() == n;
    const bool colourBytes = withColours && bytesKeepColours(colors);
    const bool withTex = n > 0 && texCoords.size() == n, withNormals = n > 0 && normals.size() == n;
    size_t faces = 0;
    // Faces are written for the triangle mode alone; a strip, fan or line mesh keeps its vertices
    // but comes back from load() as points. Indices past the vertices also leave the faces out.
    if (mode == OF_PRIMITIVE_TRIANGLES) {
        if (indices.empty())
            faces = n / 3;
        else if (indicesValid())
            faces = indices.size() / 3;
    }
    ofAtomicFile file;
    std::string error;
    if (file.open(path, error)) {
        writeHeader(file.file(), *this, withColours, colourBytes, withTex, withNormals, faces);
        writeBody(file.file(), *this, withColours, colourBytes, withTex, withNormals, faces);
        // The save counts as done only once commit succeeds; a failed open or commit falls through
        // to the log with its reason.
        if (file.commit(error)) return true;
    }
    ofLog(OF_ERROR, "ofMesh: cannot save %s: %s", path.c_str(), error.c_str());
    return false;
}

bool ofMesh::load(const std::string& name) {
    const std::string path = ofToDataPath(name);
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    std::string why;
    Header header;
    // Everything is read into this separate mesh, so a failure at any point leaves the present one
    // as it was.
    ofMesh read;
    bool ok = ofReadWholeFile(path, static_cast<long long>(OF_MESH_MAX_FILE_BYTES), "1 GiB", bytes,
                              size, why);
    std::string text;
    if (ok) {
        text.assign(reinterpret_cast<const char*>(bytes.get()), size);  // NUL-terminated for strtod
        // The text is a full copy, so the raw bytes are released before the mesh starts to grow
        // beside it.
        bytes.reset();
        // readBody needs the counts, the columns and bodyStart, so it runs only after readHeader
        // has succeeded.
        ok = readHeader(text.c_str(), text.size(), header, why) &&
             readBody(text.c_str() + header.bodyStart, header, read, why);
    }
    if (!ok) {
        ofLog(OF_ERROR, "ofMesh: cannot load %s: %s", path.c_str(), why.c_str());
        return false;
    }
    // Longer faces were split by readBody, so any file with faces is a plain triangle list by now.
    read.mode = header.faceCount > 0 ? OF_PRIMITIVE_TRIANGLES : OF_PRIMITIVE_POINTS;
    *this = std::move(read);
    return true;
}
