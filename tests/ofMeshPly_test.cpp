// ofMesh's PLY files against a real reader and writer of other tools: Assimp's command-line
// tool (assimp-utils, installed by scripts/setup test) reads what save() writes, with the counts
// and bounds the mesh has, and load() reads what Assimp writes back, to the same vertices,
// colours and triangles.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ofMesh.h"

namespace {

// What the command printed on standard output, with its exit status in status.
std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

// A 5 x 4 grid of coloured vertices in 24 triangles, spanning (0, 0, 0) to (8, 6, 0).
ofMesh grid() {
    ofMesh mesh(OF_PRIMITIVE_TRIANGLES);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            mesh.addVertex(ofPoint(2.0f * x, 2.0f * y, 0));
            mesh.addColor(ofFloatColor(x / 4.0f > 0.5f ? 1 : 0, 0, y == 3 ? 1 : 0, 1));
        }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const ofIndexType a = static_cast<ofIndexType>(5 * y + x);
            mesh.addTriangle(a, a + 1, a + 5);
            mesh.addTriangle(a + 1, a + 6, a + 5);
        }
    return mesh;
}

}  // namespace

TEST(MeshPly, AssimpReadsWhatSaveWritesAndLoadReadsWhatAssimpWrites) {
    int status = -1;
    run("command -v assimp", status);
    ASSERT_EQ(status, 0) << "assimp is missing: scripts/setup test installs assimp-utils";
    TempFolder folder{"ofMeshPly"};
    const ofMesh mesh = grid();
    const std::string ours = folder.file("ours.ply"), theirs = folder.file("theirs.ply");
    ASSERT_TRUE(mesh.save(ours));

    const std::string info = run("assimp info '" + ours + "'", status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_NE(info.find("Vertices:           20\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Faces:              24\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Minimum point      (0.000000 0.000000 0.000000)"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Maximum point      (8.000000 6.000000 0.000000)"), std::string::npos)
        << info;

    const std::string exported = run("assimp export '" + ours + "' '" + theirs + "'", status);
    ASSERT_EQ(status, 0) << exported;
    ofMesh back;
    ASSERT_TRUE(back.load(theirs));
    EXPECT_EQ(back.getMode(), OF_PRIMITIVE_TRIANGLES);
    ASSERT_EQ(back.getNumIndices(), mesh.getNumIndices());
    // Assimp may reorder or split vertices; each triangle must come back at the same corners in
    // the same colours.
    for (size_t i = 0; i < mesh.getNumIndices(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.getVertex(back.getIndex(i)), mesh.getVertex(mesh.getIndex(i)));
        EXPECT_EQ(back.getColors()[back.getIndex(i)], mesh.getColors()[mesh.getIndex(i)]);
    }
}
