// Shaders on both windows, read back with glReadPixels: a uniform colour drawn exactly, a texture
// sampled from its unit, compile errors naming the driver's line while drawing goes on, live
// edits (a good one shows at the next begin, a broken one keeps the last good program), and a
// missing uniform said once.
#define GL_GLEXT_PROTOTYPES 1
#include "ofShader.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BothWindows.h"
#include "LogText.h"
#include "TempFolder.h"
#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofTexture.h"

namespace {

using bothwindows::Kind;

const char* kColourShader =
    "#version 120\nuniform vec4 colour;\nvoid main() { gl_FragColor = colour; }\n";

std::string logOf(const std::function<void()>& call) {
    ::testing::internal::CaptureStdout();
    call();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// Writes text to path with the given modification time (seconds), so an edit is seen whatever
// the file system's timestamp granularity.
void writeFile(const std::string& path, const std::string& text, long seconds) {
    std::ofstream(path, std::ios::binary) << text;
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string colourShader(const char* rgba) {
    return std::string("#version 120\nvoid main() { gl_FragColor = vec4(") + rgba + "); }\n";
}

class ShaderTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { bothwindows::open(GetParam()); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
    uint32_t pixel(int x, int y) const {
        return bothwindows::read(GetParam(), x, y, 1, 1).at(0, 0);
    }
    // A rectangle at (10, 10) through the shader; the colour at its centre.
    uint32_t drawnThrough(ofShader& shader) {
        glwindow::startFrame();
        shader.begin();
        ofRect(10, 10, 20, 20);
        shader.end();
        return pixel(20, 20);
    }
};

TEST_P(ShaderTest, AUniformColourGivesExactlyThatColour) {
    ofShader shader;
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER, kColourShader));
    ASSERT_TRUE(shader.linkProgram());
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x123456, 0xFE0180, 0x7F7F7F};
    for (const uint32_t colour : colours) {
        shader.setUniform4f("colour", ((colour >> 16) & 255) / 255.0f,
                            ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f, 1.0f);
        EXPECT_EQ(drawnThrough(shader), colour);
    }
    // The arrays and the matrix reach the program as well.
    ofShader transformed;
    ASSERT_TRUE(transformed.setupShaderFromSource(
        GL_FRAGMENT_SHADER,
        "#version 120\nuniform float parts[3];\nuniform mat4 m;\n"
        "void main() { gl_FragColor = m * vec4(parts[0], parts[1], parts[2], 1.0); }\n"));
    ASSERT_TRUE(transformed.linkProgram());
    const float parts[3] = {0.2f, 0.4f, 1.0f};
    // Swaps red and blue: columns of GL's column-major layout.
    const float swap[16] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    transformed.setUniform1fv("parts", parts, 3);
    transformed.setUniformMatrix4f("m", swap);
    EXPECT_EQ(drawnThrough(transformed), 0xFF6633u);
}

TEST_P(ShaderTest, ATextureUniformSamplesItsUnit) {
    const unsigned char green[3] = {0, 255, 0}, magenta[3] = {255, 0, 255};
    ofTexture onZero, onTwo;
    ASSERT_TRUE(onZero.loadData(green, 1, 1, 3));
    ASSERT_TRUE(onTwo.loadData(magenta, 1, 1, 3));
    ofShader shader;
    ASSERT_TRUE(shader.setupShaderFromSource(
        GL_FRAGMENT_SHADER,
        "#version 120\nuniform sampler2D picture;\n"
        "void main() { gl_FragColor = texture2D(picture, vec2(0.5)); }\n"));
    ASSERT_TRUE(shader.linkProgram());
    glwindow::startFrame();
    shader.begin();
    shader.setUniformTexture("picture", onTwo, 2);
    onZero.draw(10, 10, 20, 20);  // unit 0 holds this one while it draws
    shader.end();
    EXPECT_EQ(pixel(20, 20), 0xFF00FFu);
    // end() unbound unit 2 and left unit 0 active.
    EXPECT_EQ(glwindow::getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE2);
    EXPECT_EQ(glwindow::getInt(GL_TEXTURE_BINDING_2D), 0);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glwindow::getInt(GL_CURRENT_PROGRAM), 0);
}

TEST_P(ShaderTest, ACompileErrorNamesTheLineAndDrawingGoesOn) {
    TempFolder folder("ofShader");
    const std::string path = folder.file("broken.frag");
    writeFile(path, "#version 120\nvoid main() {\n  gl_FragColor = vec4(1.0) +;\n}\n", 1000);
    ofShader shader;
    bool loaded = true;
    const std::string log = logOf([&] { loaded = shader.load("", path); });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(shader.isLoaded());
    EXPECT_EQ(log.rfind("OF_ERROR: ", 0), 0u) << log;
    EXPECT_NE(log.find(path + ":3:"), std::string::npos) << log;
    EXPECT_NE(log.find("does not compile"), std::string::npos) << log;
    // Without a program, begin() leaves drawing as it was.
    ofSetColor(0, 0, 255);
    EXPECT_EQ(drawnThrough(shader), 0x0000FFu);
    ofSetColor(255, 255, 255);
}

TEST_P(ShaderTest, AWatchedEditShowsAtTheNextBeginAndABrokenOneKeepsTheLast) {
    TempFolder folder("ofShader");
    const std::string path = folder.file("live.frag");
    writeFile(path, colourShader("1.0, 0.0, 0.0, 1.0"), 1000);
    ofShader shader;
    ASSERT_TRUE(shader.load("", path));
    shader.watchFiles(true);
    EXPECT_EQ(drawnThrough(shader), 0xFF0000u);
    writeFile(path, colourShader("0.0, 1.0, 0.0, 1.0"), 1001);
    EXPECT_EQ(drawnThrough(shader), 0x00FF00u);
    writeFile(path, "#version 120\nvoid main() { oops }\n", 1002);
    std::string log = logOf([&] { EXPECT_EQ(drawnThrough(shader), 0x00FF00u); });
    EXPECT_NE(log.find(path + ":2:"), std::string::npos) << log;
    // Tried once: the next frames neither compile again nor say it again.
    log = logOf([&] { EXPECT_EQ(drawnThrough(shader), 0x00FF00u); });
    EXPECT_EQ(log, "");
    writeFile(path, colourShader("0.0, 0.0, 1.0, 1.0"), 1003);
    EXPECT_EQ(drawnThrough(shader), 0x0000FFu);
    // Not watched: edits wait for the next load.
    shader.watchFiles(false);
    writeFile(path, colourShader("1.0, 1.0, 1.0, 1.0"), 1004);
    EXPECT_EQ(drawnThrough(shader), 0x0000FFu);
}

TEST_P(ShaderTest, AMissingUniformIsSaidOncePerName) {
    ofShader shader;
    ASSERT_TRUE(shader.setupShaderFromSource(GL_FRAGMENT_SHADER, kColourShader));
    ASSERT_TRUE(shader.linkProgram());
    const std::string log = logOf([&] {
        for (int i = 0; i < 5; ++i) {
            shader.setUniform1f("missing", 1.0f);
            shader.setUniform2f("absent", 1.0f, 2.0f);
            shader.setUniform4f("colour", 1, 0, 0, 1);
        }
    });
    EXPECT_EQ(countWarnings(log), 2) << log;
    EXPECT_NE(log.find("\"missing\""), std::string::npos);
    EXPECT_NE(log.find("\"absent\""), std::string::npos);
    EXPECT_EQ(drawnThrough(shader), 0xFF0000u);
}

TEST_P(ShaderTest, AVertexStageAloneLeavesTheFragmentsFixedFunction) {
    TempFolder folder("ofShader");
    const std::string path = folder.file("shift.vert");
    writeFile(path,
              "#version 120\nuniform vec2 shift;\n"
              "void main() { gl_FrontColor = gl_Color;\n"
              "  gl_Position = gl_ModelViewProjectionMatrix * (gl_Vertex + vec4(shift, 0, 0)); }\n",
              1000);
    ofShader shader;
    ASSERT_TRUE(shader.load(path, ""));
    EXPECT_GE(shader.getAttributeLocation("gl_Vertex"), -1);
    shader.setUniform2f("shift", 100.0f, 0.0f);
    ofSetColor(255, 0, 0);
    drawnThrough(shader);
    ofSetColor(255, 255, 255);
    EXPECT_EQ(pixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(pixel(120, 20), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShaderTest, ::testing::Values(Kind::Glut, Kind::Headless),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return bothwindows::nameOf(info.param);
                         });

}  // namespace
