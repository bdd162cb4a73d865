// A texture transform on the textured primitives: a scale of (2, 2) doubles
// every texture coordinate of the cylinder and the sphere, fixed values
// included, and leaves the cone's side v values and its base centre alone.

#include "exchange/vrml/QxVrmlReader.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/vrml_read_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the same textured primitive twice, once plain and once with a texture scale of 2, and
// compares the texture coordinates triangle by triangle. This function builds the file text, where
// an empty transform gives the plain version. Each of the two runs has its own folder, so the
// texture image is written to both before anything is read.
std::string vrmlScaleShape(const std::string& geometry, const std::string& transform) {
    return "#VRML V2.0 utf8\nShape { appearance Appearance { texture ImageTexture { url "
           "\"checker.png\" } " +
           transform + " } geometry " + geometry + " }\n";
}

TEST(VrmlPrimitiveTextureScale, ScaleDoublesCylinderAndSphereButKeepsTheConesFixedValues) {
    VrmlReadRun plainRun;
    VrmlReadRun scaledRun;
    for (VrmlReadRun* run : {&plainRun, &scaledRun}) {
        QxImageBuffer image(4, 4);
        image.fillRect(0, 0, 1, 1, 200, 100, 50);
        // Written before the first read, because the shape names this image as its texture.
        writeImageFile(run->folder.file("checker.png"), image, QxGrayImage(), false);
    }
    for (const char* geometry : {"Cone { }", "Cylinder { }", "Sphere { }"}) {
        SCOPED_TRACE(geometry);
        ASSERT_TRUE(plainRun.read(vrmlScaleShape(geometry, "")));
        ASSERT_TRUE(scaledRun.read(
            vrmlScaleShape(geometry, "textureTransform TextureTransform { scale 2 2 }")));
        auto* plain = plainRun.figure<QxTriangleMeshFigure>(0);
        auto* scaled = scaledRun.figure<QxTriangleMeshFigure>(0);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(scaled, nullptr);
        const bool cone = std::string(geometry) == "Cone { }";
        if (cone) {
            // The apex of the default cone.
            double b[6];
            plain->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
            EXPECT_NEAR(b[1], 1.0, 1e-6);
        }
        // Triangles are compared by position, so both meshes must have the same count.
        ASSERT_EQ(plain->getTriangleCount(), scaled->getTriangleCount());
        int sides = 0;
        for (int t = 0; t < plain->getTriangleCount(); ++t) {
            const QxTriangleTexCoords* p = plain->getTriangleTextureCoords(kTextureStandard, t);
            const QxTriangleTexCoords* s = scaled->getTriangleTextureCoords(kTextureStandard, t);
            ASSERT_NE(p, nullptr) << t;
            ASSERT_NE(s, nullptr) << t;
            // A cone side runs v 0, 0, 1; a cone base ends at its centre.
            const bool coneSide = cone && p->v[2] == 1.0f;
            for (int k = 0; k < 3; ++k) {
                const bool coneBaseCentre = cone && !coneSide && k == 2;
                // Only the centre of the cone's base keeps its u. With a plain u of 0.25, any
                // other corner must come out at 0.5.
                const float uFactor = coneBaseCentre ? 1.0f : 2.0f;
                // On a cone side v stays as it is in all three corners, while the rim corners of
                // the base double in both directions.
                const float vFactor = coneBaseCentre || coneSide ? 1.0f : 2.0f;
                EXPECT_NEAR(s->u[k], p->u[k] * uFactor, 1e-5) << t << " " << k;
                EXPECT_NEAR(s->v[k], p->v[k] * vFactor, 1e-5) << t << " " << k;
            }
            sides += coneSide ? 1 : 0;
        }
        // Guards the test itself: if no triangle were recognised as a cone side, the special case
        // for v would never have been tried.
        EXPECT_EQ(sides, cone ? 36 : 0);
    }
}

} // namespace
