// ofShader: a GLSL program the sketch draws through.
//
// Both windows give Mesa's compatibility profile: GLSL 1.20 with the fixed-function built-ins
// (gl_Vertex, gl_Color, gl_MultiTexCoord0, gl_ModelViewProjectionMatrix, ftransform()) up to
// GLSL 4.50. A program may have only a fragment or only a vertex shader: the other stage stays
// fixed-function. Between begin() and end() every drawing call of the runtime goes through it.
//
// Failures never stop the sketch: a compile or link error logs one OF_ERROR with the driver's
// message, each of its lines naming the file and line (path:line), and the call returns false;
// begin() on a shader without a program then does nothing, so the sketch draws without it. A
// uniform the program does not have is said once per name (OF_WARNING) and set nowhere.
//
// Live editing: with watchFiles(true), begin() looks at the files' modification times and
// compiles again when one changed; a failing edit is logged once and the last good program stays.
//
// Uniforms are set on the program whether or not it is begun (glProgramUniform). Names are taken
// as string views (a literal or a std::string, neither copied); locations are looked up once a
// name and kept, so setting a uniform allocates nothing after its first use. All calls need the
// GL context's thread.
#pragma once

#include <GL/gl.h>

#include <string>
#include <string_view>
#include <vector>

#include "ofTexture.h"

class ofShader {
public:
    ofShader() = default;
    ~ofShader();
    ofShader(const ofShader&) = delete;
    ofShader& operator=(const ofShader&) = delete;

    // ---- Building ---------------------------------------------------------------------------

    // Reads, compiles and links the two files; an empty path leaves that stage fixed-function
    // (not both). False, with one OF_ERROR line, for a file that cannot be read or a source that
    // does not compile or link; a program already loaded is kept then.
    bool load(const std::string& vertexPath, const std::string& fragmentPath);

    // Compiles one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER) from source, for linkProgram
    // to link; replaces a stage compiled before and not yet linked.
    bool setupShaderFromSource(GLenum type, const std::string& source);
    // Links the stages compiled since the last link into the program begin() uses.
    bool linkProgram();

    // Whether there is a linked program to draw through.
    bool isLoaded() const { return program != 0; }
    unsigned int getProgram() const { return program; }

    // begin() recompiles from the files when one changed since the last load (load() only).
    void watchFiles(bool watch) { bWatchFiles = watch; }

    // ---- Drawing through it -----------------------------------------------------------------

    // Makes the program current (keeping the one that was, for end()). Without a program:
    // nothing, and the sketch draws as before.
    void begin();
    // Puts back the program begin() found and unbinds the texture units setUniformTexture used.
    void end();

    // ---- Uniforms ---------------------------------------------------------------------------

    void setUniform1i(std::string_view name, int v) const;
    void setUniform1f(std::string_view name, float v) const;
    void setUniform2f(std::string_view name, float x, float y) const;
    void setUniform3f(std::string_view name, float x, float y, float z) const;
    void setUniform4f(std::string_view name, float x, float y, float z, float w) const;
    // Arrays: count elements of 1, 2, 3 or 4 components each, from values.
    void setUniform1iv(std::string_view name, const int* values, int count) const;
    void setUniform1fv(std::string_view name, const float* values, int count) const;
    void setUniform2fv(std::string_view name, const float* values, int count) const;
    void setUniform3fv(std::string_view name, const float* values, int count) const;
    void setUniform4fv(std::string_view name, const float* values, int count) const;
    // Sixteen floats, column by column as GL keeps matrices.
    void setUniformMatrix4f(std::string_view name, const float* matrix) const;

    // Binds the texture to texture unit unit (0..31, below the GL's combined units; another
    // unit is said once and ignored) and points the sampler uniform at it. Takes an ofTexture,
    // or anything that has one (ofImage, ofFbo) through its getTexture(). Drawing an image or a
    // framebuffer binds unit 0, so a texture sampled beside it takes unit 1 or above. end()
    // unbinds the units it bound.
    void setUniformTexture(std::string_view name, const ofTexture& texture, int unit);
    template <class HasTexture>
    void setUniformTexture(std::string_view name, const HasTexture& source, int unit) {
        setUniformTexture(name, source.getTexture(), unit);
    }

    // The vertex attribute's location, -1 when the program has none of that name.
    int getAttributeLocation(const std::string& name) const;

private:
    struct Uniform {
        std::string name;
        int location;
    };
    struct Stage {
        unsigned int shader = 0;  // compiled, waiting for the link
        std::string path;         // where load() read it; empty for a source
        long long modified = 0;   // the file's modification time at load, in nanoseconds
    };
    // The location of name in the program; -1, said once, when it has none.
    int location(std::string_view name) const;
    bool compileStage(Stage& stage, GLenum type, const std::string& source,
                      const std::string& where);
    bool loadFiles();
    void releaseStages();

    unsigned int program = 0;
    Stage vertex;
    Stage fragment;
    bool bWatchFiles = false;
    bool bFromFiles = false;  // the program came from load(): there are files to watch
    // The modification times of an edit that failed, so it is not compiled again each begin().
    long long failedVertex = 0;
    long long failedFragment = 0;
    // The names looked up, in the order first set. A frame sets its uniforms in the same order
    // each time, so the entry after the last one found is tried first.
    mutable std::vector<Uniform> uniforms;
    mutable size_t nextUniform = 0;
    int previousProgram = 0;      // what begin() found
    bool bBegun = false;          // begin() made the program current; end() has not followed
    unsigned int unitsBound = 0;  // bit n: setUniformTexture bound unit n since begin()
    bool bWarnedUnit = false;
};
