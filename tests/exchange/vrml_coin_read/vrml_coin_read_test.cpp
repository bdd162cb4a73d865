// VRML 1.0 files read by our reader and by Coin3D: the triangle counts and
// the world-space extent of the triangles agree (Coin's own tessellation of
// Cone, Cylinder and Sphere differs, so for them only the extent is
// compared, within the gap of a circle's chord).

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/document/wqz_test_support.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Holds the result of either reader, so the two can be compared field by field. The limits start
// the wrong way round, so the first point added sets both; without any point they stay at ±1e300.
struct CoinExtent {
    int triangles = 0;
    std::array<double, 3> max{-1e300, -1e300, -1e300};
    std::array<double, 3> min{1e300, 1e300, 1e300};
    void add(double x, double y, double z) {
        const double p[3] = {x, y, z};
        for (std::size_t k = 0; k < 3; ++k) {
            max[k] = std::max(max[k], p[k]);
            min[k] = std::min(min[k], p[k]);
        }
    }
};

// Coin calls this once per triangle, with data being the pointer given at registration. The
// vertices arrive in the shape's own coordinates, so the current model matrix must be applied; a
// default cube under a translation of 1 in x then spans 0 to 2 instead of −1 to 1.
void coinTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1,
                  const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3) {
    auto& extent = *static_cast<CoinExtent*>(data);
    ++extent.triangles;
    const SbMatrix& m = action->getModelMatrix();
    for (const SoPrimitiveVertex* v : {v1, v2, v3}) {
        SbVec3f world;
        m.multVecMatrix(v->getPoint(), world);
        extent.add(world[0], world[1], world[2]);
    }
}

CoinExtent readWithCoin(const std::string& text) {
    // Coin has to be initialised before any of its other classes is used.
    SoDB::init();
    SoInput input;
    // The input reads straight from the caller's text, which must stay alive until readAll is
    // done.
    input.setBuffer(text.data(), text.size());
    SoSeparator* root = SoDB::readAll(&input);
    CoinExtent extent;
    // A failed read returns the untouched extent, and its zero triangles then stop the test case.
    if (root == nullptr)
        return extent;
    // A freshly read graph has no owner. Without this reference, applying the action could delete
    // it; the matching unref frees it.
    root->ref();
    SoCallbackAction action;
    // Registering for the base class SoShape covers the derived shapes too.
    action.addTriangleCallback(SoShape::getClassTypeId(), coinTriangle, &extent);
    action.apply(root);
    root->unref();
    return extent;
}

CoinExtent readWithOurs(const std::string& text) {
    WqzTestFolder folder;
    const std::string path = folder.file("scene.wrl");
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any readerData;
    std::atomic<bool> stop{false};
    QxMaterial firstMaterial(u"デフォルト");
    QxExchangeOptions options;
    // Leaves the axes as they are in the text, since Coin does not turn them either.
    options.wrl.inputTopYtoZ = false;
    // Asks for polygons as triangle meshes, the only figures counted below.
    options.wrl.inputPolygonsByTMesh = true;
    QxFileReadContext context{batch,   path,  text.size(), folder.path() + "/",
                              nullptr, &stop, true,        messages,
                              &firstMaterial, options, readerData};
    CoinExtent extent;
    EXPECT_TRUE(readVrmlFile(context));
    for (const auto& figure : batch.figures) {
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure.get());
        if (mesh == nullptr)
            continue;
        extent.triangles += mesh->getTriangleCount();
        double b[6];
        // Gives two opposite corners. Adding both is enough, because add updates minimum and
        // maximum for each axis. No matrix is applied here: the meshes are taken to be in world
        // coordinates already.
        mesh->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        extent.add(b[0], b[1], b[2]);
        extent.add(b[3], b[4], b[5]);
    }
    return extent;
}

struct CoinCase {
    const char* name;
    const char* body;
    bool sameCount;
};

// The bodies test how transforms add up. In the matrix case the translation stands in the last
// row, so y doubles and z moves by 2: the point (0, 1, 0) ends at (0, 2, 2). Its three faces count
// twice, through DEF and USE.
const CoinCase coinCases[] = {
    {"cube", "Cube { width 4 height 2 depth 1 }\n", true},
    {"nested cubes",
     "Separator { Translation { translation 1 2 3 } Cube { }\n"
     " Separator { Scale { scaleFactor 2 2 2 } Rotation { rotation 0 0 1 0.5 } Cube { } } }\n",
     true},
    {"face set with DEF and USE",
     "Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1 ] }\n"
     " MatrixTransform { matrix 1 0 0 0  0 2 0 0  0 0 1 0  0 0 2 1 }\n"
     " DEF F IndexedFaceSet { coordIndex [ 0 1 2 -1, 0 2 3 -1, 0 1 4 -1 ] } }\n"
     "Separator { Translation { translation 5 0 0 }\n"
     " Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1 ] }\n"
     " MatrixTransform { matrix 1 0 0 0  0 2 0 0  0 0 1 0  0 0 2 1 } USE F }\n",
     true},
    {"quads", "Separator { Coordinate3 { point [ 0 0 0, 2 0 0, 2 1 0, 0 1 0, 0 1 3, 2 1 3 ] }\n"
              " IndexedFaceSet { coordIndex [ 0 1 2 3 -1, 3 2 5 4 -1 ] } }\n",
     true},
    {"cone", "Separator { Translation { translation 0 3 0 } Cone { bottomRadius 2 height 4 } }\n",
     false},
    {"cylinder", "Cylinder { radius 0.5 height 3 }\n", false},
    {"sphere", "Separator { Scale { scaleFactor 1 2 1 } Sphere { radius 1.5 } }\n", false},
};

TEST(VrmlCoinReadTest, TrianglesAndExtentsAgree) {
    for (const CoinCase& c : coinCases) {
        const std::string text = std::string("#VRML V1.0 ascii\n") + c.body;
        const CoinExtent coin = readWithCoin(text);
        const CoinExtent ours = readWithOurs(text);
        // Both counts must be above zero first, because two empty results would have equal extents
        // and pass unnoticed.
        ASSERT_GT(coin.triangles, 0) << c.name;
        ASSERT_GT(ours.triangles, 0) << c.name;
        if (c.sameCount) {
            EXPECT_EQ(ours.triangles, coin.triangles) << c.name;
        }
        // Coin's circles need not pass through the extreme points of ours.
        const double tolerance = c.sameCount ? 1e-4 : 0.05;
        // A circle of radius r drawn with n segments can fall short by up to r × (1 − cos(π / n));
        // for radius 2 and 16 segments that is about 0.038, within the 0.05 allowed.
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(ours.max[k], coin.max[k], tolerance) << c.name << " axis " << k;
            EXPECT_NEAR(ours.min[k], coin.min[k], tolerance) << c.name << " axis " << k;
        }
    }
}

} // namespace
