// assimp as the independent reader of our Collada files: a scene with a
// textured cube in a group, a closed polyline, a subdivision surface, a
// skinned mesh on an animated bone, a free-rotation joint, an eye position
// and a point light, written with each option on and off, reads back with
// the meshes, corners, faces, materials, nodes, channels, bones, cameras
// and lights we wrote, at the coordinates and in the directions we wrote.
// Our own reader places the eye position and the light where they were.
// A parallel eye position reaches both readers on its view's central line,
// looking along it with the screen's up.

#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_peer_scene.h"
#include "tests/exchange/collada_read_test_support.h"

#include <numbers>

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


// The document's parallel view: the centre of its box, the direction of its
// central line and the direction up its screen, taken from the camera's
// screen mapping.
struct ColladaOrthoView {
    Qx3DPoint centre, direction, up;
    Qx3DPoint nearPoint, farPoint;
};

ColladaOrthoView colladaOrthoDocumentView(const QxViewpoint& viewpoint) {
    QxCamera camera;
    viewpoint.applyToCamera(camera);
    EXPECT_FALSE(camera.perspective);
    const double w = camera.viewportWidth, h = camera.viewportHeight;
    const Qx3DSegment line = camera.getScreenLine(w / 2, h / 2);
    ColladaOrthoView view;
    double radius = 0.0;
    viewpoint.getViewRange(view.centre, radius);
    view.nearPoint = line.getStart();
    view.farPoint = line.getEnd();
    view.direction = (view.farPoint - view.nearPoint).normalized();
    // Pixel rows grow downwards.
    view.up = (camera.screenToWorld(w / 2, h / 2 - 1) - camera.screenToWorld(w / 2, h / 2)).normalized();
    return view;
}

class ColladaOrthoEyeTest : public DocumentFixture {
protected:
    ColladaOrthoEyeTest() {
        auto eye = std::make_unique<QxViewpoint>(u"視点1");
        eye->perspective = false;
        eye->expandRatio = 1.5;
        eye->viewAngle1 = 10.0;
        eye->viewAngle2 = 30.0;
        eye->viewAngle3 = 45.0;
        const double box[6] = {4, 2, 3, -1, 5, 1};
        std::copy(std::begin(box), std::end(box), eye->box);
        document->getEyePositions().push_back(std::move(eye));
        colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    }
    const QxViewpoint& eyePosition() const { return *document->getEyePositions().front(); }
};

// The written eye point lies on the central line before the near plane.
TEST_F(ColladaOrthoEyeTest, AssimpPlacesTheParallelCameraOnTheViewLineWithTheScreenUp) {
    const ColladaOrthoView view = colladaOrthoDocumentView(eyePosition());
    const Qx3DPoint eyePoint = view.nearPoint - (view.farPoint - view.nearPoint) * 0.1;
    for (const bool topZtoY : {false, true}) {
        SCOPED_TRACE(topZtoY ? "Y-up file" : "Z-up file");
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        const std::string path = root.file("ortho.dae");
        ASSERT_TRUE(colladaWriteDocument(*document, path, options));

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_EQ(scene->mNumCameras, 1u);
        const aiCamera& camera = *scene->mCameras[0];
        const aiMatrix4x4 frame = colladaPeerFileTransform(*scene, camera.mName.C_Str());
        const Qx3DPoint at = colladaPeerPoint(frame, camera.mPosition);
        const Qx3DPoint look = colladaPeerDirection(frame, camera.mLookAt);
        colladaPeerExpectNear(at, colladaPeerToFile(eyePoint, topZtoY), 1e-5, "camera position");
        colladaPeerExpectNear(look, colladaPeerToFile(view.direction, topZtoY), 1e-5, "camera direction");
        colladaPeerExpectNear(colladaPeerDirection(frame, camera.mUp), colladaPeerToFile(view.up, topZtoY), 1e-5,
                              "camera up");
        // The view's centre lies ahead on the camera's line of sight.
        const Qx3DPoint toCentre = colladaPeerToFile(view.centre, topZtoY) - at;
        EXPECT_GT(Qx3DPoint::dot(toCentre, look), 0.0);
        EXPECT_LT(Qx3DPoint::cross(toCentre, look).length(), 1e-5 * toCentre.length());
        EXPECT_FLOAT_EQ(camera.mClipPlaneNear, 1.0f);
        EXPECT_FLOAT_EQ(camera.mClipPlaneFar, 10000.0f);
        EXPECT_FLOAT_EQ(camera.mAspect, 1.0f);
        // The magnification arrives as the orthographic width where assimp
        // keeps one; assimp 5.2 takes xmag as a field of view in degrees.
        if (camera.mOrthographicWidth != 0.0f)
            EXPECT_FLOAT_EQ(camera.mOrthographicWidth, 1.5f);
        else
            EXPECT_NEAR(camera.mHorizontalFOV, 1.5 * std::numbers::pi / 180.0, 1e-6);
    }
}

// Our reader reads perspective cameras only: the parallel camera comes back
// as a perspective eye position at the written eye point, looking along the
// view line with the screen's up; its view range is the reader's smallest.
TEST_F(ColladaOrthoEyeTest, OurReaderPlacesTheParallelCameraAsAPerspectiveEye) {
    const ColladaOrthoView view = colladaOrthoDocumentView(eyePosition());
    const Qx3DPoint eyePoint = view.nearPoint - (view.farPoint - view.nearPoint) * 0.1;
    for (const bool topZtoY : {false, true}) {
        SCOPED_TRACE(topZtoY ? "Y-up file" : "Z-up file");
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        ColladaReadRun run;
        run.options.dae.inputTopYtoZ = topZtoY;
        ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("ortho.dae"), options));
        ASSERT_TRUE(run.readFile("ortho.dae"));
        ASSERT_EQ(run.batch.eyePositions.size(), 1u);
        const QxViewpoint& read = *run.batch.eyePositions.front();
        EXPECT_TRUE(read.perspective);
        const ColladaPeerEye placed = colladaPeerDocumentEye(read);
        // The eye sits at the centre of the reader's smallest view sphere.
        colladaPeerExpectNear(placed.eye, eyePoint, 1e-5, "eye point");
        colladaPeerExpectNear(placed.direction, view.direction, 1e-6, "eye direction");
        Qx3DPoint centre;
        double radius = 0.0;
        read.getViewRange(centre, radius);
        EXPECT_NEAR(radius, 1e-5, 1e-9);
    }
}

} // namespace
