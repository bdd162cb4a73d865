// The VRML reader on whole files: properties found beside shapes, DEF and
// USE with folded transforms, the kinds of geometry, primitives, materials,
// lights, viewpoints and the failure path with its bounds.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "document/QxViewpoint.h"
#include "exchange/options/QxReadErrorImageNames.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/vrml_read_run.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <filesystem>

namespace {

// Feeds short VRML texts, in 1.0 and 97 syntax, to the reader and checks the figures, materials,
// textures, eye positions and messages that come out. A test sets up a VrmlReadRun and calls
// read(), which writes the text to a file, clears the batch and runs the reader; the test then
// inspects the batch. Options, the stop flag and image files must be in place before read(). Many
// cases separate input that reads successfully but makes no figure from input that makes read()
// return false with a message. Boxes hold the maxima of x, y and z first, then the minima.
constexpr std::uint32_t vrmlRed = 0x0000ff;
// Colours keep red in the low byte and blue in the third, so diffuseColor 0 0 1 is expected as
// 0xff0000.
constexpr std::uint32_t vrmlBlue = 0xff0000;

// A file without nodes counts as a success: read() returns true and leaves neither figures nor a
// message.
TEST(VrmlReaderTest, CommentOnlyFileReadsNothing) {
    VrmlReadRun run;
    EXPECT_TRUE(run.read("#VRML V1.0 ascii\n# nothing else\n"));
    EXPECT_EQ(run.count(), 0u);
    EXPECT_TRUE(run.messages.empty());
}

// A property's position among its siblings does not matter: a group's first Material holds for the
// shapes before and after it, and later ones in the same group change nothing.
TEST(VrmlReaderTest, PropertiesApplyWithinTheirGroup) {
    struct Case {
        const char* text;
        std::uint32_t diffuse; // 0: the read's first material
    };
    // In order: a material written after its cube still colours it; of two materials the first
    // wins; a material outside a Separator does not reach the cube inside; and at the top level
    // both the cube and the sphere take the first material, blue, although red stands right before
    // the sphere.
    const Case cases[] = {
        {"Separator { Cube { } Material { diffuseColor 1 0 0 } }\n", vrmlRed},
        {"Separator { Material { diffuseColor 1 0 0 } Material { diffuseColor 0 0 1 } Cube { } }\n",
         vrmlRed},
        {"Material { diffuseColor 1 0 0 } Separator { Cube { } }\n", 0},
        {"Material { diffuseColor 0 0 1 } Cube { } Material { diffuseColor 1 0 0 } Sphere { }\n",
         vrmlBlue},
    };
    for (const Case& c : cases) {
        VrmlReadRun run;
        ASSERT_TRUE(run.read(c.text)) << c.text;
        ASSERT_GE(run.count(), 1u) << c.text;
        for (std::size_t i = 0; i < run.count(); ++i) {
            QxMaterial* material = run.batch.figures[i]->getMaterial();
            // The pointer is compared, not the colour, because a newly made grey material could
            // have the same diffuse value as firstMaterial and hide a mistake.
            if (c.diffuse == 0)
                EXPECT_EQ(material, &run.firstMaterial) << c.text;
            else
                EXPECT_EQ(material->getDiffuse(), c.diffuse) << c.text;
        }
    }
}

TEST(VrmlReaderTest, UseFoldsTheTranslationOncePerVisit) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("DEF A Separator { Translation { translation 1 0 0 } Cube { } }\nUSE A\n"));
    ASSERT_EQ(run.count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Two visits, the definition and the USE, fold the translation twice. The cube has
        // half-size 1, so x runs from -1 + 2 = 1 to 1 + 2 = 3. Both figures show the doubled
        // offset, including the one made at the definition.
        EXPECT_NEAR(run.box(i)[0], 3.0, 1e-9);
        EXPECT_NEAR(run.box(i)[3], 1.0, 1e-9);
    }
}

TEST(VrmlReaderTest, PrimitivesHaveTheirFixedTessellations) {
    struct Case {
        const char* text;
        int triangles;
        std::array<double, 6> box;
    };
    // The box is half the written size either side of the origin: size 4 2 1 gives 2, 1, 0.5 and
    // their negatives. The triangle counts are exact, so a change of tessellation shows up here
    // even when the box stays the same.
    const Case cases[] = {
        {"Cube { }\n", 12, {1, 1, 1, -1, -1, -1}},
        {"Shape { geometry Box { size 4 2 1 } }\n", 12, {2, 1, 0.5, -2, -1, -0.5}},
        {"Cone { }\n", 72, {1, 1, 1, -1, -1, -1}},
        {"Cylinder { }\n", 144, {1, 1, 1, -1, -1, -1}},
        {"Sphere { }\n", 1224, {1, 1, 1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        VrmlReadRun run;
        ASSERT_TRUE(run.read(c.text)) << c.text;
        ASSERT_EQ(run.count(), 1u) << c.text;
        auto* mesh = run.figure<QxTriangleMeshFigure>(0);
        ASSERT_NE(mesh, nullptr) << c.text;
        EXPECT_EQ(mesh->getTriangleCount(), c.triangles) << c.text;
        const auto b = run.box(0);
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(b[k], c.box[k], 1e-6) << c.text << " " << k;
    }
}

TEST(VrmlReaderTest, PointAndLineSets) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0 ] }\n"
                         "PointSet { } }\n"));
    // A PointSet becomes one figure per point, so five coordinates give five figures and index 4
    // is the last.
    EXPECT_EQ(run.count(), 5u);
    EXPECT_NE(run.figure<QxPointFigure>(4), nullptr);

    VrmlReadRun lines;
    // The index list holds three lines, each ended by -1. The third names point 7 although the
    // points run from 0 to 3, so no figure comes of it, while the two good lines and the read
    // itself are unaffected.
    ASSERT_TRUE(lines.read("Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 0 5 0, 1 5 0 ] }\n"
                           "IndexedLineSet { coordIndex [ 0 1 -1 2 3 -1 7 0 -1 ] } }\n"));
    ASSERT_EQ(lines.count(), 2u);
    EXPECT_NE(lines.figure<QxPolylineFigure>(0), nullptr);
    EXPECT_NE(lines.figure<QxPolylineFigure>(1), nullptr);
}

// The choice depends on corner counts: faces that are all triangles give a triangle mesh, and a
// face with four corners gives a subdivision surface unless the option asks for meshes.
TEST(VrmlReaderTest, FaceSetsBecomeMeshesOrSurfaces) {
    // The first face has four indices, but the last repeats the first and merely closes the
    // outline. It must count as the triangle 0 1 2, or the set would be taken for one with a quad.
    const char* triangles =
        "Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
        "IndexedFaceSet { coordIndex [ 0 1 2 0 -1, 0 2 3 -1 ] } }\n";
    const char* quad = "Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
                       "IndexedFaceSet { coordIndex [ 0 1 2 3 -1 ] } }\n";
    // Without its closing index this face has two corners left, too few for a triangle. Nothing is
    // made, yet the read still succeeds.
    const char* twoPoints = "Separator { Coordinate3 { point [ 0 0 0, 1 0 0 ] }\n"
                            "IndexedFaceSet { coordIndex [ 0 1 0 -1 ] } }\n";
    {
        VrmlReadRun run;
        ASSERT_TRUE(run.read(triangles));
        ASSERT_EQ(run.count(), 1u);
        ASSERT_NE(run.figure<QxTriangleMeshFigure>(0), nullptr);
        EXPECT_EQ(run.figure<QxTriangleMeshFigure>(0)->getTriangleCount(), 2);
    }
    {
        VrmlReadRun run;
        ASSERT_TRUE(run.read(quad));
        ASSERT_EQ(run.count(), 1u);
        EXPECT_NE(run.figure<QxSDivSurfaceFigure>(0), nullptr);
    }
    {
        VrmlReadRun run;
        // With this option the same quad is split into two triangles instead of becoming a
        // surface.
        run.options.wrl.inputPolygonsByTMesh = true;
        ASSERT_TRUE(run.read(quad));
        ASSERT_EQ(run.count(), 1u);
        ASSERT_NE(run.figure<QxTriangleMeshFigure>(0), nullptr);
        EXPECT_EQ(run.figure<QxTriangleMeshFigure>(0)->getTriangleCount(), 2);
    }
    {
        VrmlReadRun run;
        ASSERT_TRUE(run.read(twoPoints));
        EXPECT_EQ(run.count(), 0u);
    }
}

TEST(VrmlReaderTest, Vrml97FaceSetWithPerFaceMaterials) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read(
        "#VRML V2.0 utf8\nTransform { translation 0 0 5 children [ Shape {\n"
        " appearance Appearance { material Material { diffuseColor [ 1 0 0, 0 0 1 ] } }\n"
        " geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
        "  coordIndex [ 0 1 2 -1 0 2 3 -1 ] materialIndex [ 1 -5 ] } } ] }\n"));
    ASSERT_EQ(run.count(), 1u);
    auto* mesh = run.figure<QxTriangleMeshFigure>(0);
    ASSERT_NE(mesh, nullptr);
    // The face lies in z = 0, so the largest z of its box is just the Transform's 5.
    EXPECT_NEAR(run.box(0)[2], 5.0, 1e-9);
    ASSERT_EQ(run.batch.materials.size(), 2u);
    // Triangle 0 comes from the face with material index 1, the second material made from the two
    // colours.
    EXPECT_EQ(mesh->getTrianglePartialMaterial(0), run.batch.materials[1].get());
    // An index outside the made materials gives the read's first material.
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), &run.firstMaterial);
}

TEST(VrmlReaderTest, MaterialListsOfUnequalLengths) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("Material { diffuseColor [ 1 0 0, 0 1 0 ] transparency 0.5 "
                         "shininess [ 0.2 0.2 ] }\nCube { }\n"));
    // The longest list decides how many materials are made: two colours give two materials, named
    // by a number counting from 0.
    ASSERT_EQ(run.batch.materials.size(), 2u);
    // The transparency list has one entry for two materials. It is left out as a whole, so even
    // the first material stays opaque instead of getting 0.5.
    EXPECT_EQ(run.batch.materials[0]->getOpacity(), 1.0f);
    // Shininess has as many entries as there are materials, so it is used; 0.2 arrives multiplied
    // by 100.
    EXPECT_FLOAT_EQ(run.batch.materials[0]->getShininess(), 20.0f);
    EXPECT_EQ(run.batch.materials[0]->name, u"Material0");
    EXPECT_EQ(run.batch.materials[1]->name, u"Material1");

    VrmlReadRun empty;
    ASSERT_TRUE(empty.read("Material { }\nCube { }\n"));
    ASSERT_EQ(empty.batch.materials.size(), 1u);
    // An empty Material still makes one material. Its grey is the one this run gives
    // firstMaterial, not VRML's default of 0.8 per channel, which would be 0xcccccc.
    EXPECT_EQ(empty.batch.materials[0]->getDiffuse(), 0x808080u);
    EXPECT_EQ(empty.batch.materials[0]->name, u"Material0");

    VrmlReadRun bytes;
    ASSERT_TRUE(bytes.read("Material { diffuseColor 1.5 1.0 0 transparency 1.3 }\nCube { }\n"));
    ASSERT_EQ(bytes.batch.materials.size(), 1u);
    // Channels above 1 wrap instead of stopping at 255: 1.5 * 255 = 382.5 rounds to 383, whose low
    // byte is 383 - 256 = 127. The green 1.0 gives 255.
    EXPECT_EQ(bytes.batch.materials[0]->getDiffuse(), 127u | (255u << 8));
    // Opacity is limited, unlike the colour: 1 - 1.3 is below zero and becomes 0.
    EXPECT_EQ(bytes.batch.materials[0]->getOpacity(), 0.0f);
}

TEST(VrmlReaderTest, ElevationGridsNeedConsistentDimensions) {
    struct Case {
        const char* dimensions;
        const char* heights;
        bool made;
    };
    // The product of the dimensions alone is not enough. 1 x 6 and -2 x -3 both match the six
    // heights but describe no grid, and 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits.
    // The refused grids leave no figure, but the read goes on and returns true.
    const Case cases[] = {
        {"xDimension 3 zDimension 2", "0 1 2 3 4 5", true},
        {"xDimension 1 zDimension 6", "0 1 2 3 4 5", false},
        {"xDimension -2 zDimension -3", "0 1 2 3 4 5", false},
        {"xDimension 65536 zDimension 65536", "0", false},
    };
    for (const Case& c : cases) {
        VrmlReadRun run;
        ASSERT_TRUE(run.read(std::string("Shape { geometry ElevationGrid { ") + c.dimensions +
                             " height [ " + c.heights + " ] } }\n"))
            << c.dimensions;
        ASSERT_EQ(run.count(), c.made ? 1u : 0u) << c.dimensions;
        if (!c.made)
            continue;
        auto* figure = run.figure<QxHeightFieldFigure>(0);
        ASSERT_NE(figure, nullptr);
        const auto* field = dynamic_cast<const QxHeightField*>(figure->getShape());
        ASSERT_NE(field, nullptr);
        // Rows run along x and columns along z, so xDimension 3 becomes rowCount 3.
        EXPECT_EQ(field->rowCount, 3u);
        EXPECT_EQ(field->columnCount, 2u);
    }
}

TEST(VrmlReaderTest, AsciiTextJoinsItsStrings) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("AsciiText { string [ \"a\" \"b\" ] }\n"));
    ASSERT_EQ(run.count(), 1u);
    auto* figure = run.figure<QxTextFigure>(0);
    ASSERT_NE(figure, nullptr);
    const auto* shape = dynamic_cast<const QxTextShape*>(figure->getShape());
    ASSERT_NE(shape, nullptr);
    // The strings of one AsciiText become lines of a single text figure, joined by a newline,
    // rather than one figure each.
    EXPECT_EQ(shape->text, u"a\nb");
    EXPECT_NEAR(shape->height, 2.0, 1e-9);
}

TEST(VrmlReaderTest, LightsAndViewpoints) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("PointLight { on FALSE location 1 2 3 }\n"
                         "SpotLight { cutOffAngle 0 }\n"
                         "Viewpoint { position 0 0 10 description \"front\" }\n"));
    // The viewpoint goes to the batch's eye positions, so the count covers just the two lights.
    // The light that is off still becomes a figure, only a hidden one.
    ASSERT_EQ(run.count(), 2u);
    auto* point = run.figure<QxLightFigure>(0);
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(point->isVisible());
    EXPECT_EQ(point->getLight().kind, kLightPoint);
    EXPECT_EQ(point->getLight().position, Qx3DPoint(1, 2, 3));
    auto* spot = run.figure<QxLightFigure>(1);
    ASSERT_NE(spot, nullptr);
    // A cut-off angle of 0 gives no usable ratio, so the value of a default-constructed QxLight is
    // expected to remain.
    EXPECT_EQ(spot->getLight().spotAttenuationStartRatio, QxLight().spotAttenuationStartRatio);
    ASSERT_EQ(run.batch.eyePositions.size(), 1u);
    EXPECT_EQ(run.batch.eyePositions[0]->name, u"front");
    EXPECT_TRUE(run.batch.eyePositions[0]->perspective);
}

TEST(VrmlReaderTest, ViewpointLooksAlongItsOrientation) {
    struct Case {
        bool topYtoZ;
        const char* text;
        Qx3DPoint eye, direction;
    };
    // Without an orientation a viewpoint looks along -z. The axis turn moves z to x, so the eye
    // (0,0,10) becomes (10,0,0) and its direction (-1,0,0). In the last case a quarter turn about
    // y takes (0,0,-1) to (-1,0,0) and leaves the position alone.
    const Case cases[] = {
        {false, "Viewpoint { position 0 0 10 }", {0, 0, 10}, {0, 0, -1}},
        {true, "Viewpoint { position 0 0 10 }", {10, 0, 0}, {-1, 0, 0}},
        {false, "Viewpoint { position 5 0 0 orientation 0 1 0 1.5707963267948966 }", {5, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VrmlReadRun run;
        // The run's constructor switches the turn off, so the case sets it again before reading.
        run.options.wrl.inputTopYtoZ = c.topYtoZ;
        ASSERT_TRUE(run.read(std::string("#VRML V2.0 utf8\n") + c.text + "\n"));
        ASSERT_EQ(run.batch.eyePositions.size(), 1u);
        QxCamera camera;
        run.batch.eyePositions[0]->applyToCamera(camera);
        Qx3DPoint eye, direction, up;
        ASSERT_TRUE(camera.getEyePointAndDirection(eye, direction, up));
        EXPECT_NEAR((eye - c.eye).length(), 0.0, 1e-6);
        EXPECT_NEAR((direction.normalized() - c.direction).length(), 0.0, 1e-6);
    }
}

TEST(VrmlReaderTest, TopYtoZTurnsTheFigures) {
    VrmlReadRun run;
    run.options.wrl.inputTopYtoZ = true;
    // The cube's top is at y = 4 + 1 = 5. After the turn that must be the largest z; unturned, the
    // largest z would be 1. The zero translation outside the Separator adds nothing.
    ASSERT_TRUE(run.read("Translation { translation 0 0 0 } Separator { Translation { translation 0 4 0 } Cube { } }\n"));
    ASSERT_EQ(run.count(), 1u);
    // y up becomes z up.
    EXPECT_NEAR(run.box(0)[2], 5.0, 1e-9);
}

TEST(VrmlReaderTest, FailuresLeaveOnlyTheMessage) {
    // 2000 levels are twice the limit of 1000 that the expected message names.
    std::string nested;
    for (int i = 0; i < 2000; ++i)
        nested += "Separator {\n";
    for (int i = 0; i < 2000; ++i)
        nested += "}\n";
    // Each level uses the one below twice, so 31 short lines stand for 2^30 cubes at L30 alone.
    // The nesting stays shallow, which leaves the read budget, not the depth limit, to stop it.
    std::string bomb = "DEF L0 Separator { Cube { } }\n";
    for (int i = 1; i <= 30; ++i)
        bomb += "DEF L" + std::to_string(i) + " Separator { USE L" + std::to_string(i - 1) +
                " USE L" + std::to_string(i - 1) + " }\n";
    const std::string texts[] = {
        "Separator { Cube { }\n",  // brace missing
        "IndexedFaceSet { coordIndex [ 0 1 2 ] }\n",
        nested,
    };
    for (const std::string& text : texts) {
        VrmlReadRun run;
        EXPECT_FALSE(run.read(text)) << text.substr(0, 60);
        EXPECT_TRUE(run.failedWithMessage()) << text.substr(0, 60);
        // Only the nesting names its cause: the limit.
        if (text == nested) {
            EXPECT_EQ(run.messages[0].text,
                      std::u16string(vrmlReadErrorMessage) + u"(ノードの入れ子が深すぎます (1000 段まで))");
        } else if (!run.messages.empty()) {
            // The check above does not end the test when it fails, so this branch looks for a
            // message before comparing. Here the text must equal the general error, with no cause
            // added.
            EXPECT_EQ(run.messages[0].text, vrmlReadErrorMessage);
        }
    }
    // What the uses expand to passes the read's budget: its message alone.
    VrmlReadRun run;
    EXPECT_FALSE(run.read(bomb));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].text.starts_with(readBudgetMessage(QxReadBudget())));
    // Figures made before the budget ran out must not stay in the batch.
    EXPECT_EQ(run.count(), 0u);
}

TEST(VrmlReaderTest, CancelEndsWithTheMessage) {
    VrmlReadRun run;
    // The context watches this flag, and it is set before the read starts. A cancelled read
    // reports the same error as a failed one.
    run.stop = true;
    EXPECT_FALSE(run.read("Cube { }\nSphere { }\n"));
    EXPECT_TRUE(run.failedWithMessage());
}

TEST(VrmlReaderTest, MissingFileFails) {
    VrmlReadRun run;
    // The context is built by hand because read() would first write the file, and file_size throws
    // for a path that does not exist.
    QxFileReadContext context{run.batch, run.folder.file("none.wrl"), 0, run.folder.path() + "/",
                              nullptr, &run.stop, true, run.messages, &run.firstMaterial,
                              run.options, run.readerData};
    EXPECT_FALSE(readVrmlFile(context));
    EXPECT_TRUE(run.failedWithMessage());
}

TEST(VrmlReaderTest, ElevationGridTextureMapping) {
    VrmlReadRun run;
    QxImageBuffer image(4, 2);
    image.fillRect(0, 0, 3, 1, 200, 100, 50);
    writeImageFile(run.folder.file("grid.png"), image, QxGrayImage(), false);
    // This fragment starts inside a Shape and its last brace closes it, so it must follow an
    // Appearance.
    const std::string grid = " geometry ElevationGrid { xDimension 2 zDimension 2 height [ 0 1 2 3 ] } }\n";
    struct Case {
        std::string appearance;
        bool textured;
        float uOffset, vOffset, uSize, vSize;
    };
    // In the second case the sizes are reciprocals of the scale with the axes exchanged: u gets
    // 1/4 and v gets 1/2. Both offsets are 2, which fits (0.5 + 0.5) * 2 as well as (0.25 + 0.25)
    // * 4. Scales of 0 and 1e-7 have no usable reciprocal, so size 1 is expected. A missing image
    // still leaves the figure, without a mapping.
    const Case cases[] = {
        {"texture ImageTexture { url \"grid.png\" }", true, 0.0f, 0.0f, 1.0f, 1.0f},
        {"texture ImageTexture { url \"grid.png\" } textureTransform TextureTransform { "
         "scale 2 4 translation 0.5 0.25 center 0.5 0.25 rotation 1 }",
         true, 2.0f, 2.0f, 0.25f, 0.5f},
        {"texture ImageTexture { url \"grid.png\" } textureTransform TextureTransform { scale 0 1e-7 }",
         true, 0.0f, 0.0f, 1.0f, 1.0f},
        {"texture ImageTexture { url \"none.png\" }", false, 0, 0, 0, 0},
        {"material Material { }", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearance);
        // One run serves every case: the folder keeps the image, and read() clears the batch, so
        // the count is 1 each time.
        ASSERT_TRUE(run.read("#VRML V2.0 utf8\nShape { appearance Appearance { " + c.appearance + " }\n" + grid));
        ASSERT_EQ(run.count(), 1u);
        auto* figure = run.figure<QxHeightFieldFigure>(0);
        ASSERT_NE(figure, nullptr);
        const QxHeightFieldTextureMapping* mapping = figure->getMapping(kTextureStandard);
        ASSERT_EQ(mapping != nullptr, c.textured);
        if (!c.textured)
            continue;
        EXPECT_NE(mapping->texture, nullptr);
        EXPECT_FLOAT_EQ(mapping->uOffset, c.uOffset);
        EXPECT_FLOAT_EQ(mapping->vOffset, c.vOffset);
        EXPECT_FLOAT_EQ(mapping->uSize, c.uSize);
        EXPECT_FLOAT_EQ(mapping->vSize, c.vSize);
    }
}

TEST(VrmlReaderTest, TexturedFaceSetAndBadTexCoordIndex) {
    VrmlReadRun run;
    QxImageBuffer image(4, 2);
    image.fillRect(0, 0, 3, 1, 200, 100, 50);
    writeImageFile(run.folder.file("tex.png"), image, QxGrayImage(), false);
    // Of the two textures the first applies, as with materials, so missing.png plays no part.
    ASSERT_TRUE(run.read(
        "Separator { Texture2 { filename \"tex.png\" } Texture2 { filename \"missing.png\" }\n"
        " Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
        " TextureCoordinate2 { point [ 0 0, 1 0, 1 1, 0 1 ] }\n"
        " IndexedFaceSet { coordIndex [ 0 0 1 -1 0 1 2 -1 0 2 3 -1 ]\n"
        "  textureCoordIndex [ 0 0 1 -1 0 1 2 -1 0 2 99 -1 ] } }\n"));
    ASSERT_EQ(run.count(), 1u);
    auto* mesh = run.figure<QxTriangleMeshFigure>(0);
    ASSERT_NE(mesh, nullptr);
    // The degenerate first triangle is dropped; the others keep their own
    // coordinates, and the one naming entry 99 stays untextured.
    ASSERT_EQ(mesh->getTriangleCount(), 2);
    QxTriangleTexCoords* first = mesh->getTriangleTextureCoords(kTextureStandard, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->u[2], 1.0f);
    // This value shows that the coordinates moved along with their face. Corner 2 of the face 0 1
    // 2 is (1, 1); had the dropped face's 0 0 1 been kept here, v would be 0.
    EXPECT_EQ(first->v[2], 1.0f);
    EXPECT_EQ(mesh->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
    ASSERT_EQ(run.batch.textures.size(), 1u);
    // The texture is named after its file, without the extension.
    EXPECT_EQ(run.batch.textures[0]->name, u"tex");
}

} // namespace

namespace {

TEST(VrmlReaderTest, TextureTableSharesFilesAndListsMissingOnesOnce) {
    VrmlReadRun run;
    QxImageBuffer image(4, 2);
    image.fillRect(0, 0, 3, 1, 200, 100, 50);
    writeImageFile(run.folder.file("shared.png"), image, QxGrayImage(), false);
    // The fragment closes the Shape that the lambda below opens, so the two are used together.
    const std::string quad = "  geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
                             "   texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1 ] }\n"
                             "   coordIndex [ 0 1 2 -1 ] texCoordIndex [ 0 1 2 -1 ] } }\n";
    const auto shape = [&](const std::string& appearance) {
        return "Shape { appearance Appearance { " + appearance + " }\n" + quad;
    };
    ASSERT_TRUE(run.read("#VRML V2.0 utf8\n" +
                         shape("texture ImageTexture { url \"shared.png\" } "
                               "textureTransform TextureTransform { translation 0.5 0 }") +
                         shape("texture ImageTexture { url \"shared.png\" }") +
                         shape("texture ImageTexture { url \"gone.png\" }") +
                         shape("texture ImageTexture { url \"gone.png\" }")));
    // The shapes whose image is missing still give their meshes.
    ASSERT_EQ(run.count(), 4u);
    // Two textures of one file are one texture of the document.
    ASSERT_EQ(run.batch.textures.size(), 1u);
    auto* moved = run.figure<QxTriangleMeshFigure>(0);
    auto* plain = run.figure<QxTriangleMeshFigure>(1);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(moved->getTexture(0), plain->getTexture(0));
    EXPECT_EQ(moved->getTexture(0), run.batch.textures[0].get());
    // The translation moves the coordinates the other way: (u - 0.5, v).
    const QxTriangleTexCoords* shifted = moved->getTriangleTextureCoords(kTextureStandard, 0);
    const QxTriangleTexCoords* kept = plain->getTriangleTextureCoords(kTextureStandard, 0);
    ASSERT_NE(shifted, nullptr);
    ASSERT_NE(kept, nullptr);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(shifted->u[k], kept->u[k] - 0.5f, 1e-6) << k;
        EXPECT_NEAR(shifted->v[k], kept->v[k], 1e-6) << k;
    }
    // The missing file, asked for twice, is listed once for the finisher.
    const auto* errors = std::any_cast<QxReadImageErrors>(&run.readerData);
    // any_cast on a pointer gives null when the reader left nothing or another type in readerData.
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->names.size(), 1u);
    EXPECT_EQ(errors->names[0], u"gone.png");
}

} // namespace

// Geometry of node kinds the reader does not convert is named after the read
// (once per node written, whatever its uses); nodes without geometry pass
// silently.
TEST(VrmlReaderTest, GeometryOfKindsNotReadIsNamed) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("#VRML V2.0 utf8\n"
                         "WorldInfo { title \"t\" } NavigationInfo { }\n"
                         "Shape { geometry Box { } }\n"
                         "DEF N Shape { geometry NurbsSurface { uDimension 2 vDimension 2 "
                         "controlPoint [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] } }\n"
                         "USE N\n"
                         "Shape { geometry IndexedTriangleSet { index [ 0 1 2 ] } }\n"
                         "Inline { url \"other.wrl\" }\n"
                         "Anchor { url \"x\" children [ Shape { geometry Sphere { } } ] }\n"
                         "LOD { level [ Shape { geometry Sphere { } } ] }\n"));
    // Just the Box is made. The spheres inside Anchor and LOD do not appear, because these nodes
    // are passed over together with their children.
    EXPECT_EQ(run.count(), 1u);
    // The names come in file order. The NurbsSurface is reached by DEF and by USE but counted
    // once, and WorldInfo and NavigationInfo are not listed.
    EXPECT_EQ(run.batch.skipped.message(),
              u"読み込めなかった要素: NurbsSurface × 1, IndexedTriangleSet × 1, Inline × 1, "
              u"Anchor × 1, LOD × 1");
}
