// Files of the VRML 1.0 writer read back by our own reader: meshes with two
// materials bound per face, texts with quotes and backslashes, lights and eye
// positions come back as they were written.

#include "exchange/vrml/QxVrmlWriteDocument.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/vrml_read_run.h"

#include <fcntl.h>

namespace {

// Builds figures in a document, writes it out as VRML, reads the file back and compares the two
// sides. A test fills the document, calls roundTrip() and then inspects the batch of `run`, while
// the written figures stay in the document for comparison. The reader's axis turn is off, so
// coordinates can be compared directly. A further roundTrip() clears the batch, so earlier results
// must be checked first.
class VrmlRoundTripTest : public DocumentFixture {
protected:
    // Relies on the fixture's document having at least one material; front() on an empty list is
    // undefined.
    QxMaterial* plainMaterial() { return document->getMaterialList().front(); }

    // The two triangles share the edge a-c and do not lie in one plane. The topology is built
    // after both are in and before the figure gets the shape. The figure goes into the document's
    // list, and the returned pointer lets a test change it before writing.
    QxTriangleMeshFigure* addTwoTriangles() {
        auto shape = std::make_unique<QxTriangleMeshShape>();
        const Qx3DPoint a(0, 0, 0), b(2, 0, 0), c(2, 1, 0.5), d(0, 1, 1);
        EXPECT_TRUE(shape->addTriangle(Qx3DTriangle(a, b, c), 5e-05));
        EXPECT_TRUE(shape->addTriangle(Qx3DTriangle(a, c, d), 5e-05));
        shape->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(plainMaterial());
        figure->setShape(shape.release());
        document->getFigureList().push_back(figure);
        return figure;
    }

    // Writes the document and reads the file back into `run`.
    void roundTrip() {
        // The same path serves each call, so O_TRUNC matters: after a longer text, a shorter one
        // would otherwise leave the old tail in the file. The inner block closes the descriptor
        // before the file is read. A failing ASSERT here leaves this helper, not the calling test.
        const std::string path = root.file("trip.wrl");
        {
            QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
            QxExportOutput out(fd.get());
            QxVrmlWriteContext context(*document, out, path, false, false);
            context.textureTags = makeVrmlTextureTags(*document);
            writeVrmlDocument(context);
            ASSERT_TRUE(out.flush());
        }
        ASSERT_TRUE(run.read(readExchangeFile(path)));
    }

    VrmlReadRun run;
};

TEST_F(VrmlRoundTripTest, MeshWithTwoMaterialsKeepsItsTrianglesAndFaceMaterials) {
    plainMaterial()->setDiffuse(0x336699);
    auto* red = new QxMaterial(u"red");
    red->setDiffuse(0x0000FF);
    document->getMaterialList().push_back(red);
    QxTriangleMeshFigure* written = addTwoTriangles();
    // Only triangle 1 gets a material of its own; triangle 0 keeps the figure's, so the file must
    // bind two materials by face.
    written->setPartialMaterial(1, red);
    roundTrip();
    ASSERT_EQ(run.count(), 1u);
    auto* read = run.figure<QxTriangleMeshFigure>(0);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getTriangleCount(), 2);
    for (int t = 0; t < 2; ++t) {
        Qx3DTriangle want, got;
        written->getMesh()->getTriangle(t, want);
        read->getMesh()->getTriangle(t, got);
        // Vertices are compared in order, so a reversed or rotated triangle fails even if its
        // three points are right.
        for (const auto& [w, g] : {std::pair(want.getVertex0(), got.getVertex0()),
                                   std::pair(want.getVertex1(), got.getVertex1()),
                                   std::pair(want.getVertex2(), got.getVertex2())})
            EXPECT_NEAR((w - g).length(), 0.0, 1e-9) << "triangle " << t;
    }
    auto diffuseOf = [&](int t) {
        QxMaterial* m = read->getTrianglePartialMaterial(t);
        // A triangle may come back without its own material, and then the figure's applies. The
        // final 0 differs from both expected colours, so a missing material cannot pass.
        if (m == nullptr)
            m = read->getMaterial();
        return m != nullptr ? m->getDiffuse() : 0u;
    };
    EXPECT_EQ(diffuseOf(0), 0x336699u);
    EXPECT_EQ(diffuseOf(1), 0x0000FFu);
}

TEST_F(VrmlRoundTripTest, TextKeepsQuotesAndBackslashes) {
    auto* figure = new QxTextFigure();
    auto* shape = new QxTextShape();
    shape->height = 2.0;
    figure->setShape(shape);
    figure->setMaterial(plainMaterial());
    document->getFigureList().push_back(figure);
    const std::u16string texts[] = {u"say \"hi\" \\ ok", u"\\\"", u"one\n\"two\"\n\\three\\"};
    for (const std::u16string& text : texts) {
        // The figure stays in the document and just its text changes, so each pass writes and
        // reads back one figure.
        shape->text = text;
        roundTrip();
        ASSERT_EQ(run.count(), 1u);
        auto* read = run.figure<QxTextFigure>(0);
        ASSERT_NE(read, nullptr);
        const auto* readShape = dynamic_cast<const QxTextShape*>(read->getShape());
        ASSERT_NE(readShape, nullptr);
        EXPECT_EQ(readShape->text, text);
    }
}

TEST_F(VrmlRoundTripTest, LightsComeBackWithTheirKindPlaceAndState) {
    auto* point = new QxLightFigure(Qx3DPoint(1, 2, 3), 0xFFFFFF, 1.0, kLightPoint);
    // The hidden state has to travel through the file as well; the spot light stays visible as the
    // counterpart.
    point->setVisible(false);
    document->getFigureList().push_back(point);
    auto* spot = new QxLightFigure(Qx3DPoint(-4, 5, 6), 0xFFFFFF, 1.0, kLightSpot);
    document->getFigureList().push_back(spot);
    roundTrip();
    ASSERT_EQ(run.count(), 2u);
    auto* readPoint = run.figure<QxLightFigure>(0);
    auto* readSpot = run.figure<QxLightFigure>(1);
    ASSERT_NE(readPoint, nullptr);
    ASSERT_NE(readSpot, nullptr);
    EXPECT_EQ(readPoint->getLight().kind, kLightPoint);
    EXPECT_FALSE(readPoint->isVisible());
    EXPECT_NEAR((readPoint->getLight().position - Qx3DPoint(1, 2, 3)).length(), 0.0, 1e-9);
    EXPECT_EQ(readSpot->getLight().kind, kLightSpot);
    EXPECT_TRUE(readSpot->isVisible());
    EXPECT_NEAR((readSpot->getLight().position - Qx3DPoint(-4, 5, 6)).length(), 0.0, 1e-9);
    const Qx3DPoint wantDirection = spot->getLight().direction.normalized();
    // Both directions are normalised first, since only where the light points matters, not the
    // vector's length.
    EXPECT_NEAR((readSpot->getLight().direction.normalized() - wantDirection).length(), 0.0, 1e-6);
}

TEST_F(VrmlRoundTripTest, EyePositionsLookFromTheSamePlaceTheSameWay) {
    QxCamera camera;
    double a1 = 0, a2 = 0, a3 = 0;
    // The direction is the negated eye point, so the camera looks at the origin. The up vector
    // given is not perpendicular to it, which is why the check below uses the up vector the camera
    // reports instead of (0, 0, 1).
    ASSERT_TRUE(camera.setEyePointAndDirection(Qx3DPoint(3, -4, 5), Qx3DPoint(-3, 4, -5),
                                               Qx3DPoint(0, 0, 1), a1, a2, a3));
    // Set before setFromCamera(), so that the viewpoint is filled from a perspective camera.
    camera.perspective = true;
    auto viewpoint = std::make_unique<QxViewpoint>(u"side");
    viewpoint->setFromCamera(camera);
    document->getEyePositions().push_back(std::move(viewpoint));
    roundTrip();
    ASSERT_EQ(run.batch.eyePositions.size(), 1u);
    EXPECT_EQ(run.batch.eyePositions[0]->name, u"side");
    QxCamera readCamera;
    run.batch.eyePositions[0]->applyToCamera(readCamera);
    Qx3DPoint eye, direction, up, readEye, readDirection, readUp;
    ASSERT_TRUE(camera.getEyePointAndDirection(eye, direction, up));
    ASSERT_TRUE(readCamera.getEyePointAndDirection(readEye, readDirection, readUp));
    EXPECT_NEAR((eye - readEye).length(), 0.0, 1e-6);
    EXPECT_NEAR((direction.normalized() - readDirection.normalized()).length(), 0.0, 1e-6);
    // A dot product above 0.99 allows the up vectors to differ by about 8 degrees, far looser than
    // the checks of place and direction, but enough to catch a rolled or inverted view.
    EXPECT_GT(Qx3DPoint::dot(up.normalized(), readUp.normalized()), 0.99);
}

} // namespace
