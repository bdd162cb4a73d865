// assimp as the independent reader of our Collada files: a scene with a
// textured cube in a group, a closed polyline, a subdivision surface, a
// skinned mesh on an animated bone, a free-rotation joint, an eye position
// and a point light, written with each option on and off, reads back with
// the meshes, corners, faces, materials, nodes, channels, bones, cameras
// and lights we wrote, at the coordinates and in the directions we wrote.
// Our own reader places the eye position and the light where they were.

#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_peer_scene.h"
#include "tests/exchange/collada_read_test_support.h"

namespace {

class ColladaWriteAssimpPeerTest : public DocumentFixture {
protected:
    ColladaWriteAssimpPeerTest() { colladaPeerBuildScene(*document); }
};

TEST_F(ColladaWriteAssimpPeerTest, AssimpReadsTheSceneAsWrittenWithEachOption) {
    for (const bool topZtoY : {false, true}) {
        for (const bool lattice : {false, true}) {
            SCOPED_TRACE(std::string("TopZtoY ") + (topZtoY ? "on" : "off") + ", lattice " + (lattice ? "on" : "off"));
            QxColladaWriteOptions options;
            options.topZtoY = topZtoY;
            options.sdivByLattice = lattice;
            const std::string path = root.file("peer.dae");
            ASSERT_TRUE(colladaWriteDocument(*document, path, options));
            colladaPeerCheckWithAssimp(path, *document, topZtoY);
        }
    }
}

TEST_F(ColladaWriteAssimpPeerTest, OurReaderPlacesTheEyePositionAndTheLightAsWritten) {
    const ColladaPeerEye written = colladaPeerDocumentEye(*document->getEyePositions().front());
    QxLight light;
    for (QxModelFigure* figure : document->getFigureList())
        if (auto* l = dynamic_cast<QxLightFigure*>(figure))
            light = l->getLight();
    for (const bool topZtoY : {false, true}) {
        SCOPED_TRACE(topZtoY ? "Y-up file" : "Z-up file");
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        ColladaReadRun run;
        run.options.dae.inputTopYtoZ = topZtoY;
        ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("placed.dae"), options));
        ASSERT_TRUE(run.readFile("placed.dae"));

        ASSERT_EQ(run.batch.eyePositions.size(), 1u);
        const ColladaPeerEye read = colladaPeerDocumentEye(*run.batch.eyePositions.front());
        colladaPeerExpectNear(read.eye, written.eye, 1e-6, "eye point");
        colladaPeerExpectNear(read.direction, written.direction, 1e-6, "eye direction");

        const auto lights = run.figuresOf<QxLightFigure>();
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(lights[0]->getLight().kind, kLightPoint);
        colladaPeerExpectNear(lights[0]->getLight().position, light.position, 1e-6, "light position");
        colladaPeerExpectNear(lights[0]->getLight().direction.normalized(), light.direction.normalized(), 1e-6,
                              "light direction");
    }
}

} // namespace
