// Which texture coordinates a textured face set takes: without its own
// index list it follows the coordinate indices; an index list one polygon
// short leaves the whole set untextured.

#include "exchange/vrml/QxVrmlReader.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/vrml_read_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VrmlTexCoordIndexChoice, FollowsCoordIndexOrNeedsOneEntryPerPolygon) {
    const std::string head = "Separator { Texture2 { filename \"uv.png\" }\n"
                             " Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
                             " TextureCoordinate2 { point [ 0 0, 1 0, 1 1, 0 1 ] }\n"
                             " IndexedFaceSet { coordIndex [ 0 1 2 -1 0 2 3 -1 ]\n";
    struct Case {
        const char* name;
        std::string texIndex;
        bool textured;
    };
    const Case cases[] = {
        {"no texture index", "", true},
        {"one polygon short", " textureCoordIndex [ 0 1 2 -1 ]\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VrmlReadRun run;
        QxImageBuffer image(2, 2);
        image.fillRect(0, 0, 1, 1, 10, 200, 30);
        writeImageFile(run.folder.file("uv.png"), image, QxGrayImage(), false);
        ASSERT_TRUE(run.read(head + c.texIndex + " } }\n"));
        ASSERT_EQ(run.count(), 1u);
        auto* mesh = run.figure<QxTriangleMeshFigure>(0);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getTriangleCount(), 2);
        for (int t = 0; t < 2; ++t) {
            const QxTriangleTexCoords* tc = mesh->getTriangleTextureCoords(kTextureStandard, t);
            if (!c.textured) {
                EXPECT_EQ(tc, nullptr) << t;
                continue;
            }
            ASSERT_NE(tc, nullptr) << t;
            // Texture entry k sits at the unit square's corner k, as point k.
            const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
            const float us[4] = {0, 1, 1, 0};
            const float vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(tc->u[k], us[corners[t][k]]) << t << " " << k;
                EXPECT_EQ(tc->v[k], vs[corners[t][k]]) << t << " " << k;
            }
        }
    }
}

} // namespace
