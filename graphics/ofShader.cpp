// GL 2.0 shaders and GL 4.1 program uniforms, through the entry points Mesa's libGL exports.
#define GL_GLEXT_PROTOTYPES 1
#include "ofShader.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ofUtils.h"

// No file-level state: each shader holds its own, and GL holds the rest.

namespace {

// A longer source is refused before GL sees it: no sketch's shader comes near, and a driver
// takes seconds over megabytes of garbage.
constexpr size_t kMaxSourceBytes = size_t{1} << 20;
// The most lines of a driver's message that are logged.
constexpr int kMaxMessageLines = 24;
// Units setUniformTexture can bind: the bits of ofShader::unitsBound.
constexpr int kMaxUnits = 32;

// The file's modification time in nanoseconds; 0 when it cannot be read.
long long modificationTime(const std::string& path) {
    // Nanoseconds are kept so that two edits within the same second still differ. A time of 2 s
    // and 5 ns comes out as 2000000005.
    struct stat info;
    // An empty path gives 0 as well, so a stage without a file compares equal at each check in
    // begin, while a file that disappears counts as a change.
    if (path.empty() || stat(path.c_str(), &info) != 0) return 0;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    // An empty file puts only the output stream in a failed state, not in, so it counts as read
    // and yields an empty source.
    return !in.bad();
}

const char* stageName(GLenum type) {
    return type == GL_VERTEX_SHADER ? "vertex" : type == GL_FRAGMENT_SHADER ? "fragment" : "?";
}

// The driver's message, each line prefixed with where: Mesa's "0:12(5): error: ..." becomes
// "where:12:5: error: ...". Bytes that are not printable ASCII show as '?', so garbage echoed
// from a source cannot reach the terminal; past kMaxMessageLines lines the rest is counted.
std::string driverMessage(const std::string& log, const std::string& where) {
    std::string out;
    std::istringstream lines(log);
    std::string line;
    int shown = 0, left = 0;
    while (std::getline(lines, line)) {
        // Blank lines are neither shown nor counted in the rest.
        if (line.empty()) continue;
        // With 30 non-blank lines, 24 are shown and the other 6 only raise left.
        if (shown == kMaxMessageLines) {
            ++left;
            continue;
        }
        // Both tests are needed: bytes of 128 and up are negative where char is signed, and above
        // 126 where it is not.
        for (char& c : line)
            if (c < 32 || c > 126) c = '?';
        int source = 0, number = 0, column = 0, used = 0;
        out += "\n    " + where;
        // sscanf does not count %n in its result, so 3 only means the three numbers were read.
        // used stays 0 unless the "): " after them matched too. For "0:12(5): error: x" used is 9,
        // and the text kept is "error: x".
        if (std::sscanf(line.c_str(), "%d:%d(%d): %n", &source, &number, &column, &used) == 3 &&
            used > 0) {
            out += ":" + std::to_string(number) + ":" + std::to_string(column) + ": " +
                   line.substr(static_cast<size_t>(used));
        } else {
            out += ": " + line;
        }
        ++shown;
    }
    if (left > 0) out += "\n    (" + std::to_string(left) + " more lines)";
    return out;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte is kept even when there is no log, so that &text[0] is a buffer GL may
    // write its terminator to.
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, &text[0]);
    // The length GL reports includes the terminating NUL, so the text is cut at the first one. An
    // unwritten buffer becomes an empty string.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// Works as shaderLog does, for the messages of linking.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, &text[0]);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

}  // namespace

// ---- Building -------------------------------------------------------------------------------

ofShader::~ofShader() {
    // Deleting GL objects needs the context current, so a shader has to be destroyed before its
    // context goes.
    releaseStages();
    if (program) glDeleteProgram(program);
}

// Zeroing the names makes a second call harmless. The paths stay, because loadFiles calls this
// first and then reads them.
void ofShader::releaseStages() {
    if (vertex.shader) glDeleteShader(vertex.shader);
    if (fragment.shader) glDeleteShader(fragment.shader);
    vertex.shader = fragment.shader = 0;
}

// Puts a new shader object into stage only once it has compiled. On failure the stage keeps the
// object it had, and the caller decides whether to release it.
bool ofShader::compileStage(Stage& stage, GLenum type, const std::string& source,
                            const std::string& where) {
    if (source.size() > kMaxSourceBytes) {
        ofLog(OF_ERROR, "ofShader: the %s shader %s is %zu bytes, more than the %zu taken",
              stageName(type), where.c_str(), source.size(), kMaxSourceBytes);
        return false;
    }
    const GLuint shader = glCreateShader(type);
    if (!shader) {
        ofLog(OF_ERROR, "ofShader: GL made no %s shader for %s", stageName(type), where.c_str());
        return false;
    }
    // The length is given, so a source holding NUL bytes is compiled whole (and refused).
    const GLchar* text = source.data();
    // The size limit checked above keeps this cast within range.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        ofLog(OF_ERROR, "ofShader: the %s shader %s does not compile:%s", stageName(type),
              where.c_str(), driverMessage(shaderLog(shader), where).c_str());
        glDeleteShader(shader);
        return false;
    }
    if (stage.shader) glDeleteShader(stage.shader);
    stage.shader = shader;
    return true;
}

// Only compiles: the program in use does not change until linkProgram is called. A failed compile
// leaves the path and the file watching as they were.
bool ofShader::setupShaderFromSource(GLenum type, const std::string& source) {
    if (type != GL_VERTEX_SHADER && type != GL_FRAGMENT_SHADER) {
        ofLog(OF_ERROR,
              "ofShader: shader type 0x%X is neither GL_VERTEX_SHADER nor "
              "GL_FRAGMENT_SHADER",
              static_cast<unsigned>(type));
        return false;
    }
    Stage& stage = type == GL_VERTEX_SHADER ? vertex : fragment;
    const std::string where = std::string("<") + stageName(type) + " source>";
    if (!compileStage(stage, type, source, where)) return false;
    stage.path.clear();
    // Otherwise begin could reload the files and replace the program built from this source.
    bFromFiles = false;
    return true;
}

// Links whichever stages are compiled, one being enough, into a new program object. The current
// program is replaced only on success, so a failed link leaves the shader drawing as before.
bool ofShader::linkProgram() {
    if (!vertex.shader && !fragment.shader) {
        ofLog(OF_ERROR, "ofShader: nothing to link: no stage was compiled");
        return false;
    }
    const GLuint linked = glCreateProgram();
    if (vertex.shader) glAttachShader(linked, vertex.shader);
    if (fragment.shader) glAttachShader(linked, fragment.shader);
    glLinkProgram(linked);
    GLint status = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &status);
    // This happens whether or not the link worked, so another linkProgram needs its stages
    // compiled again.
    releaseStages();  // attached shaders live on with the program
    if (!status) {
        const std::string where =
            vertex.path.empty() && fragment.path.empty()
                ? std::string("<program>")
                : vertex.path + (vertex.path.empty() ? "" : " + ") + fragment.path;
        ofLog(OF_ERROR, "ofShader: the program %s does not link:%s", where.c_str(),
              driverMessage(programLog(linked), where).c_str());
        glDeleteProgram(linked);
        return false;
    }
    // If the old program is current, GL puts off deleting it until another one is in use.
    if (program) glDeleteProgram(program);
    program = linked;
    // Locations belong to one linked program, so those of the old one cannot be kept. The new
    // program also starts with its uniforms at their initial values.
    uniforms.clear();
    nextUniform = 0;
    return true;
}

bool ofShader::loadFiles() {
    // Drops stages compiled earlier, so that they are not linked in with the files.
    releaseStages();
    Stage* stages[2] = {&vertex, &fragment};
    const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        Stage& stage = *stages[i];
        // Taken before the file is read: an edit made during the read then has a later time, and
        // begin loads again.
        stage.modified = modificationTime(stage.path);
        if (stage.path.empty()) continue;
        std::string source;
        if (!readFile(stage.path, source)) {
            ofLog(OF_ERROR, "ofShader: cannot read the %s shader %s", stageName(types[i]),
                  stage.path.c_str());
            releaseStages();
            return false;
        }
        if (!compileStage(stage, types[i], source, stage.path)) {
            releaseStages();
            return false;
        }
    }
    return linkProgram();
}

bool ofShader::load(const std::string& vertexPath, const std::string& fragmentPath) {
    if (vertexPath.empty() && fragmentPath.empty()) {
        ofLog(OF_ERROR, "ofShader: load needs a vertex or a fragment shader file");
        return false;
    }
    vertex.path = vertexPath;
    fragment.path = fragmentPath;
    // Set before loading, so that while files are watched, a load that fails can still succeed at
    // a later begin, after an edit.
    bFromFiles = true;
    failedVertex = failedFragment = 0;
    return loadFiles();
}

// ---- Drawing through it ---------------------------------------------------------------------

void ofShader::begin() {
    if (bWatchFiles && bFromFiles) {
        const long long vertexTime = modificationTime(vertex.path);
        const long long fragmentTime = modificationTime(fragment.path);
        const bool changed = vertexTime != vertex.modified || fragmentTime != fragment.modified;
        // loadFiles stops at the first bad stage and may leave the other's modified time old, so
        // changed can stay true. Say the vertex goes from 100 to 200 and is broken, and the
        // fragment from 50 to 60: fragment.modified remains 50, but the failed pair (200, 60)
        // stops a retry at each begin.
        const bool failedBefore = vertexTime == failedVertex && fragmentTime == failedFragment;
        if (changed && !failedBefore && !loadFiles()) {
            // Tried once per edit; the last good program stays.
            failedVertex = vertexTime;
            failedFragment = fragmentTime;
        }
    }
    // Without a program, end must do nothing either, as there is no previous program to restore.
    bBegun = program != 0;
    if (!bBegun) return;
    // Remembered so that end can return to it, which lets one shader's begin and end sit inside
    // another's.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(program);
    unitsBound = 0;
}

void ofShader::end() {
    if (!bBegun) return;
    bBegun = false;
    // Bit n stands for unit n: a value of 5 means units 0 and 2 are unbound here.
    if (unitsBound) {
        for (int unit = 0; unit < kMaxUnits; ++unit) {
            if (!(unitsBound & (1u << unit))) continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        unitsBound = 0;
    }
    glUseProgram(static_cast<GLuint>(previousProgram));
}

// ---- Uniforms -------------------------------------------------------------------------------

int ofShader::location(std::string_view name) const {
    if (!program) return -1;
    const size_t count = uniforms.size();
    size_t at = nextUniform < count ? nextUniform : 0;
    for (size_t tried = 0; tried < count; ++tried) {
        const Uniform& uniform = uniforms[at];
        if (++at == count) at = 0;
        if (uniform.name.size() == name.size() &&
            std::char_traits<char>::compare(uniform.name.data(), name.data(), name.size()) == 0) {
            nextUniform = at;
            return uniform.location;
        }
    }
    // A string_view need not end in NUL, which GL requires.
    const std::string terminated(name);
    const int where = glGetUniformLocation(program, terminated.c_str());
    if (where < 0) {
        std::string shown = terminated.substr(0, 64);
        for (char& c : shown)
            if (c < 32 || c > 126) c = '?';
        ofLog(OF_WARNING, "ofShader: the program has no uniform \"%s\"; setting it does nothing",
              shown.c_str());
    }
    // A name the program lacks is stored too, with its negative location, so it is warned about
    // once per linked program and not at every call.
    uniforms.push_back(Uniform{terminated, where});
    nextUniform = 0;
    return where;
}

// glProgramUniform* addresses the program directly, so the setters also work outside begin and
// end. A reload in begin starts a new program, though, so values set before begin may be lost.
void ofShader::setUniform1i(std::string_view name, int v) const {
    const int at = location(name);
    if (at >= 0) glProgramUniform1i(program, at, v);
}

void ofShader::setUniform1f(std::string_view name, float v) const {
    const int at = location(name);
    if (at >= 0) glProgramUniform1f(program, at, v);
}

void ofShader::setUniform2f(std::string_view name, float x, float y) const {
    const int at = location(name);
    if (at >= 0) glProgramUniform2f(program, at, x, y);
}

void ofShader::setUniform3f(std::string_view name, float x, float y, float z) const {
    const int at = location(name);
    if (at >= 0) glProgramUniform3f(program, at, x, y, z);
}

void ofShader::setUniform4f(std::string_view name, float x, float y, float z, float w) const {
    const int at = location(name);
    if (at >= 0) glProgramUniform4f(program, at, x, y, z, w);
}

namespace {
// An array uniform through set (one of glProgramUniform*v), when the program has it and there
// is something to set.
template <typename Set, typename Value>
void setArray(Set set, GLuint program, int at, const Value* values, int count) {
    // count is in array elements, not single numbers: with setUniform3fv a count of 2 reads 6
    // floats.
    if (at >= 0 && values && count > 0) set(program, at, count, values);
}
}  // namespace

void ofShader::setUniform1iv(std::string_view name, const int* values, int count) const {
    setArray(glProgramUniform1iv, program, location(name), values, count);
}

void ofShader::setUniform1fv(std::string_view name, const float* values, int count) const {
    setArray(glProgramUniform1fv, program, location(name), values, count);
}

void ofShader::setUniform2fv(std::string_view name, const float* values, int count) const {
    setArray(glProgramUniform2fv, program, location(name), values, count);
}

void ofShader::setUniform3fv(std::string_view name, const float* values, int count) const {
    setArray(glProgramUniform3fv, program, location(name), values, count);
}

void ofShader::setUniform4fv(std::string_view name, const float* values, int count) const {
    setArray(glProgramUniform4fv, program, location(name), values, count);
}

void ofShader::setUniformMatrix4f(std::string_view name, const float* matrix) const {
    const int at = location(name);
    // GL_FALSE means no transposing: the 16 floats are taken column by column, a translation being
    // in elements 12 to 14.
    if (at >= 0 && matrix) glProgramUniformMatrix4fv(program, at, 1, GL_FALSE, matrix);
}

void ofShader::setUniformTexture(std::string_view name, const ofTexture& texture, int unit) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    if (unit < 0 || unit >= kMaxUnits || unit >= units) {
        // Warned once per shader object, as this may be called every frame.
        if (!bWarnedUnit)
            ofLog(OF_WARNING, "ofShader: texture unit %d is outside 0..%d; ignored", unit,
                  (units < kMaxUnits ? units : kMaxUnits) - 1);
        bWarnedUnit = true;
        return;
    }
    // Looked up before binding, so that an absent uniform leaves the unit's texture alone.
    const int at = location(name);
    if (at < 0) return;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture.getTextureId());
    glActiveTexture(GL_TEXTURE0);
    // A sampler uniform holds the unit's number, not the texture's id.
    glProgramUniform1i(program, at, unit);
    // Recorded only between begin and end, for end to unbind: unit 3 sets the bit of value 8. A
    // texture set outside them stays bound.
    if (bBegun) unitsBound |= 1u << unit;
}

int ofShader::getAttributeLocation(const std::string& name) const {
    // Asks GL at every call, without the cache or the warning that uniforms have; -1 means no
    // program or no such active attribute.
    return program ? glGetAttribLocation(program, name.c_str()) : -1;
}
