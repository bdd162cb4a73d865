// Plain ASCII lines of an OBJ file are read without widening them: the
// narrow pieces, tokens and numbers must be exactly those of the wide path.
// The triangle-mesh option splits the group's polygons without building the
// surface first: its figures must be those the surface converts into.

#include "document/QxSDivConversion.h"
#include "exchange/obj/QxObjFigureBuilder.h"
#include "exchange/obj/QxObjLineSource.h"
#include "exchange/obj/QxObjReadData.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DTriangle.h"
#include "tests/exchange/obj_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each char is converted on its own to one char16_t, with no decoding. For ASCII that is the right
// text. A byte of 0x80 or more would not become the character it encodes, and would even be
// sign-extended where char is signed, so give this plain ASCII only.
std::u16string objNarrowWiden(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// Comparing bit patterns instead of values lets two equal NaNs match, which == never does, and
// tells -0.0 from 0.0, which == treats as equal.
std::uint32_t objNarrowFloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(ObjNarrowLines, NumbersReadAsOnTheWidePath) {
    // No expected values are listed: each token only has to give the same result through both
    // overloads. The integers sit on both sides of the 32-bit limits (2147483647 and 2147483648,
    // -2147483648 and -2147483649) and of the step from nine to ten digits.
    const char* const tokens[] = {
        "0", "12", "-3", "+4", "007", "999999999", "1000000000", "2147483647", "2147483648",
        "-2147483648", "-2147483649", "00000000000012", "", "-", "+", "1a", "a1", "\r7", "9\r",
        "1.5", "-.5", ".5e1", "1e3", "1e", "1e+", ".", "-.", "1e40", "-1e-50", "nan", "inf",
        "0x1p3", "3.4028235e38", "1.17549435e-38", "0.1", "123456789.123456789", "1/2/3",
        "-1//", "//5",
    };
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        const std::u16string wide = objNarrowWiden(token);
        EXPECT_EQ(objInteger(std::string_view(token)), objInteger(std::u16string_view(wide)));
        EXPECT_EQ(objNarrowFloatBits(objFloat(std::string_view(token))),
                  objNarrowFloatBits(objFloat(std::u16string_view(wide))));
    }
}

TEST(ObjNarrowLines, TokensSplitAsOnTheWidePath) {
    // The embedded NUL needs the explicit length 9. Built from the bare literal, the string would
    // end after "v 1" and the NUL would never reach the splitter.
    const std::string pieces[] = {
        "", " ", "f 1 2 3\n", "  v\t1  2\t\t3 \n", "vt 1 2\r\n", std::string("v 1\0 2 3\n", 9),
        "\x01 x\v y\f\n",
    };
    for (const std::string& piece : pieces) {
        std::vector<std::string_view> narrow;
        std::vector<std::u16string_view> wide;
        // The wide tokens are views into this string, so it has to stay alive until the comparison
        // below is done.
        const std::u16string widePiece = objNarrowWiden(piece);
        splitObjTokens(std::string_view(piece), narrow);
        splitObjTokens(std::u16string_view(widePiece), wide);
        // The loop indexes both lists by the narrow one's size, so a difference in length has to
        // end the test here.
        ASSERT_EQ(narrow.size(), wide.size()) << piece;
        for (std::size_t i = 0; i < narrow.size(); ++i)
            EXPECT_EQ(objNarrowWiden(narrow[i]), std::u16string(wide[i])) << piece;
    }
}

// The pieces of a file as next() gives them, and as nextPiece() gives them
// with the narrow ones widened; `narrowCount` counts those.
std::vector<std::u16string> objNarrowPieces(const std::string& path, bool narrowWhereItCan,
                                            int& narrowCount) {
    QxObjLineSource source;
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // vector. A failed open is recorded as a failure and the function carries on.
    EXPECT_TRUE(source.open(path));
    std::vector<std::u16string> out;
    std::u16string wide;
    for (;;) {
        if (!narrowWhereItCan) {
            if (!source.next(wide))
                break;
            out.push_back(wide);
            continue;
        }
        std::string_view narrow;
        // One call fills either `narrow` or `wide`, and the returned kind says which. Everything
        // that is neither the end nor narrow is taken from `wide`.
        const QxObjLineSource::PieceKind kind = source.nextPiece(narrow, wide);
        if (kind == QxObjLineSource::PieceKind::end)
            break;
        if (kind == QxObjLineSource::PieceKind::narrow) {
            // The count is added to and not reset here, so callers start it at 0.
            ++narrowCount;
            out.push_back(objNarrowWiden(narrow));
        } else {
            out.push_back(wide);
        }
    }
    return out;
}

TEST(ObjNarrowLines, PiecesMatchTheWideReading) {
    // This line has 5009 characters with its line feed. The 9 behind the blanks belongs to the
    // same line as the leading "v", so the text covers both readings of a line far longer than
    // usual ones.
    const std::string longLine = "v 1 2 3" + std::string(5000, ' ') + "9\n";
    // The x, y and z lines are 2047, 2048 and 2049 characters long with their line feeds, one on
    // either side of 2048. The other texts bring a last line without a line feed, CR LF, a lone
    // CR, bytes that are not ASCII, an embedded NUL (length 17 given for that reason), empty lines
    // and an empty file.
    const std::string texts[] = {
        "v 1 2 3\nvt 0.5 0.5\r\nf 1/1 2/2 3/3\n# \xe3\x81\x82 utf-8\ng \x8c\x51\nv 4 5 6",
        longLine + "f 1 2 3\n" + longLine,
        std::string(2046, 'x') + "\n" + std::string(2047, 'y') + "\n" + std::string(2048, 'z') + "\nv 1 2 3\n",
        std::string("v 1\0 2 3\nv 4 5 6\n", 17) + "a\rb\r\n\n\n",
        "",
        "\n",
    };
    WqzTestFolder folder;
    for (const std::string& text : texts) {
        const std::string path = folder.file("pieces.obj");
        writeObjTestText(path, text);
        int narrowCount = 0;
        int unused = 0;
        EXPECT_EQ(objNarrowPieces(path, true, narrowCount), objNarrowPieces(path, false, unused))
            << text.substr(0, 40);
    }
    // Plain lines do come narrow.
    writeObjTestText(folder.file("plain.obj"), "v 1 2 3\nf 1 2 3\n");
    int narrowCount = 0;
    objNarrowPieces(folder.file("plain.obj"), true, narrowCount);
    // Without this count the comparisons above would also hold if nextPiece() never returned a
    // narrow piece, and the narrow path would go untested.
    EXPECT_EQ(narrowCount, 2);
}

TEST(ObjNarrowLines, LinesWithOtherCharactersGiveTheSameFigure) {
    // The same vertices and faces once in plain lines and once in lines that
    // carry a Japanese word after the numbers (ignored, but the line is wide).
    const std::string plain =
        "v 0 0 0\nv 1 0 0\nv 1 1 0.5\nv 0 1 0\nvt 0.25 0.5\nvt 0.75 0.5\nvt 0.5 1\n"
        "g a\nf 1/1 2/2 3/3\nf -4/-3 -2/-1 -1/-2\n";
    std::string mixed;
    std::size_t at = 0;
    while (at < plain.size()) {
        // Every line of `plain` ends in a line feed, so find() succeeds each time. Without the
        // last one it would return npos, `end + 1` would wrap to 0 and the loop would start over
        // without end.
        const std::size_t end = plain.find('\n', at);
        std::string line = plain.substr(at, end - at);
        // "vt" lines begin with 'v' too, so all coordinate lines get the extra word, while the "g"
        // and "f" lines stay plain. The mixed file therefore switches between the two kinds of
        // line within one read.
        if (line[0] == 'v')
            line += " \xe7\xae\xb1";
        mixed += line + "\n";
        at = end + 1;
    }
    ObjReadRun plainRun, mixedRun;
    plainRun.write("a.obj", plain);
    mixedRun.write("a.obj", mixed);
    ASSERT_TRUE(plainRun.read("a.obj"));
    ASSERT_TRUE(mixedRun.read("a.obj"));
    ASSERT_EQ(plainRun.batch.figures.size(), 1u);
    ASSERT_EQ(mixedRun.batch.figures.size(), 1u);
    EXPECT_EQ(plainRun.points(0), mixedRun.points(0));
    // Two empty point lists would also be equal, so the count is checked as well. The second face
    // reaches the fourth vertex: with four vertices read, -4, -2 and -1 are vertices 1, 3 and 4.
    EXPECT_EQ(plainRun.points(0).size(), 4u);
}

// Two triangle meshes alike in every triangle's corners, partial material
// and texture entries, and in their material.
void expectObjNarrowSameMesh(const QxTriangleMeshFigure& a, const QxTriangleMeshFigure& b) {
    EXPECT_EQ(a.getMaterial(), b.getMaterial());
    EXPECT_EQ(a.smoothShading, b.smoothShading);
    // A failing ASSERT leaves only this function, not the test that called it. It still protects
    // the lines below, which follow both mesh pointers and index both meshes by the first one's
    // triangle count.
    ASSERT_NE(a.getMesh(), nullptr);
    ASSERT_NE(b.getMesh(), nullptr);
    ASSERT_EQ(a.getTriangleCount(), b.getTriangleCount());
    EXPECT_EQ(a.getMesh()->getVertexCount(), b.getMesh()->getVertexCount());
    EXPECT_EQ(a.getPartialMaterials() == nullptr, b.getPartialMaterials() == nullptr);
    for (int t = 0; t < a.getTriangleCount(); ++t) {
        SCOPED_TRACE(t);
        Qx3DTriangle ta, tb;
        a.getMesh()->getTriangle(t, ta);
        b.getMesh()->getTriangle(t, tb);
        EXPECT_EQ(ta.getVertex0(), tb.getVertex0());
        EXPECT_EQ(ta.getVertex1(), tb.getVertex1());
        EXPECT_EQ(ta.getVertex2(), tb.getVertex2());
        EXPECT_EQ(a.getTrianglePartialMaterial(t), b.getTrianglePartialMaterial(t));
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            const QxTriangleTexCoords* ea = a.getTriangleTextureCoords(kind, t);
            const QxTriangleTexCoords* eb = b.getTriangleTextureCoords(kind, t);
            // Either both entries are null or both are set. After this check, testing `ea` alone
            // is enough to know that `eb` can be read too.
            ASSERT_EQ(ea == nullptr, eb == nullptr) << kind;
            if (ea == nullptr)
                continue;
            EXPECT_EQ(ea->texture, eb->texture);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(ea->u[k], eb->u[k]);
                EXPECT_EQ(ea->v[k], eb->v[k]);
            }
        }
    }
}

// One group's lists: a 4 × 3 grid of points, some lifted; triangles,
// planar and bent quadrilaterals, a pentagon and a hexagon; texture points
// given, missing and outside the list.
struct ObjNarrowGroup {
    QxObjVertexLists lists;
    QxObjGroupFaces faces;

    // Appends one face to the flat lists and keeps them in step: the texture points are padded
    // with -1, or cut, to the number of vertices. face({4, 9, 8}, {}) adds the count 3, the
    // indices 4, 9, 8 and the points -1, -1, -1. The material ranges are not touched, so the
    // caller sets them to cover the faces.
    void face(std::vector<std::int32_t> vertices, std::vector<std::int32_t> points) {
        faces.cornerCounts.push_back(static_cast<std::int32_t>(vertices.size()));
        faces.vertexIndices.insert(faces.vertexIndices.end(), vertices.begin(), vertices.end());
        points.resize(vertices.size(), -1);
        faces.texturePointIndices.insert(faces.texturePointIndices.end(), points.begin(), points.end());
    }
};

// The number in each range is the face count at which it ends: {T, 3}, {P, 5}, {T, 7} gives faces
// 0-2 to T, 3-4 to P and 5-6 to T. This group has seven faces, so the last range ends at 7.
ObjNarrowGroup objNarrowGroup(std::vector<QxObjMaterialRange> ranges) {
    ObjNarrowGroup g;
    // The point at (x, y) gets index 4 * y + x. The lift to 0.7 falls on indices 3, 4 and 9: for x
    // = 1, y = 2 the sum is 5, and 5 % 4 is 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            g.lists.positions.push_back({float(x), float(y), (x * 3 + y) % 4 == 1 ? 0.7f : 0.0f});
    g.lists.positions.push_back({5, 5, 5}); // used by no face
    g.lists.positions.push_back({4, 1, 0});
    g.lists.texturePoints = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.25f}};
    // Corner 4 is lifted, so this quadrilateral is bent; the next one, over 1, 2, 6 and 5, is
    // flat. Texture point 99 there lies outside the five given, and the -1 after it stands for a
    // corner without one.
    g.face({0, 1, 5, 4}, {0, 1, 2, 3});
    g.face({1, 2, 6, 5}, {4, 0, 99, 2});
    g.face({4, 5, 9}, {0, -1, 1});
    g.face({4, 9, 8}, {});
    g.face({5, 6, 10, 9}, {3, 2, 1, 0});
    g.face({2, 3, 13, 7, 6}, {0, 1, 2, 3, 4});
    g.face({6, 7, 13, 11, 10}, {});
    g.faces.ranges = std::move(ranges);
    return g;
}

TEST(ObjNarrowLines, TriangleMeshesAreTheConvertedSurfaces) {
    QxMaterial first(u"first"), textured(u"T"), plain(u"P");
    // The material table is given the bare addresses of these textures, so they are declared
    // before it and outlive it and the figures built from it.
    const auto picture = std::make_unique<QxTexture>(QxImageBuffer(4, 4), nullptr);
    const auto bump = std::make_unique<QxTexture>(QxImageBuffer(2, 2), nullptr);
    QxObjMaterialTable materials;
    materials.append({u"T", &textured, {{picture.get(), objStandardTexture}, {bump.get(), objBumpTexture}}});
    materials.append({u"P", &plain, {}});
    const std::vector<QxObjMaterialRange> cases[] = {
        {{u"T", 7}},
        {{u"P", 7}},
        {{u"none", 7}},
        {{u"T", 3}, {u"P", 5}, {u"T", 7}},
        {{u"", 2}, {u"T", 7}},
    };
    for (const auto& ranges : cases) {
        SCOPED_TRACE(ranges.size());
        const ObjNarrowGroup group = objNarrowGroup(ranges);
        const std::unique_ptr<QxSDivSurfaceFigure> surface =
            buildObjFigure(&first, group.lists, group.faces, materials);
        ASSERT_NE(surface, nullptr);
        // The expected mesh comes from building the surface and converting it; the one under test
        // comes from the same lists directly. Both use the same materials and table, so materials
        // and textures can be compared with each other as they are.
        const std::unique_ptr<QxTriangleMeshFigure> expected = makeMeshFigureFromFigure(*surface, true);
        const std::unique_ptr<QxTriangleMeshFigure> mesh =
            buildObjMeshFigure(&first, group.lists, group.faces, materials);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GE(mesh->getTriangleCount(), 12);
        expectObjNarrowSameMesh(*mesh, *expected);
    }
    // A face naming a vertex twice or one not read makes neither.
    for (const std::vector<std::int32_t>& bad : {std::vector<std::int32_t>{0, 1, 0}, {0, 1, 20}}) {
        // The added face is the eighth, so the range ends at 8. Vertex 20 does not exist, as the
        // group has indices 0 to 13. One bad face makes both builders return null for the whole
        // group, not just leave that face out.
        ObjNarrowGroup group = objNarrowGroup({{u"T", 8}});
        group.face(bad, {});
        EXPECT_EQ(buildObjFigure(&first, group.lists, group.faces, materials), nullptr);
        EXPECT_EQ(buildObjMeshFigure(&first, group.lists, group.faces, materials), nullptr);
    }
}

TEST(ObjNarrowLines, EveryFaceOfALargeGroupIsChecked) {
    // A strip of 10,000 triangles (checked and renumbered on all threads),
    // and a fan polygon of ten corners: each fails for one bad corner
    // anywhere in it.
    auto strip = [] {
        // The points run in a zigzag between y = 0 and y = 1, and triangle i uses points i to i +
        // 2, so 10,000 triangles need 10,002 points. Odd triangles swap their first two corners;
        // without that, neighbours would turn in opposite directions.
        ObjNarrowGroup g;
        for (int i = 0; i < 10002; ++i)
            g.lists.positions.push_back({float(i / 2), float(i % 2), 0.0f});
        for (std::int32_t i = 0; i < 10000; ++i)
            g.face(i % 2 == 0 ? std::vector<std::int32_t>{i, i + 1, i + 2}
                              : std::vector<std::int32_t>{i + 1, i, i + 2},
                   {});
        g.faces.ranges = {{u"x", 10000}};
        return g;
    };
    // `last` replaces the tenth corner: 9 completes the polygon, while 4 names a vertex the face
    // already has.
    auto decagon = [](std::int32_t last) {
        ObjNarrowGroup g;
        for (int i = 0; i < 10; ++i)
            g.lists.positions.push_back({std::cos(0.6283f * float(i)), std::sin(0.6283f * float(i)), 0.0f});
        g.face({0, 1, 2, 3, 4, 5, 6, 7, 8, last}, {});
        g.faces.ranges = {{u"x", 1}};
        return g;
    };
    QxMaterial first(u"first");
    const QxObjMaterialTable materials;
    {
        const ObjNarrowGroup good = strip();
        const std::unique_ptr<QxTriangleMeshFigure> mesh =
            buildObjMeshFigure(&first, good.lists, good.faces, materials);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getTriangleCount(), 10000);
        EXPECT_NE(buildObjMeshFigure(&first, decagon(9).lists, decagon(9).faces, materials), nullptr);
    }
    for (const int bad : {0, 1, 2}) {
        SCOPED_TRACE(bad);
        ObjNarrowGroup group = bad < 2 ? strip() : decagon(4);
        // Each face of the strip has three corners, so face n starts at index 3 * n. This gives
        // triangle 7777 the same vertex as its first and second corner.
        if (bad == 0)
            group.faces.vertexIndices[3 * 7777 + 1] = group.faces.vertexIndices[3 * 7777]; // a corner repeated
        // The strip's points have indices 0 to 10001, so 10002 is the first one past the end.
        if (bad == 1)
            group.faces.vertexIndices[3 * 9001] = 10002; // a vertex not read
        EXPECT_EQ(buildObjFigure(&first, group.lists, group.faces, materials), nullptr);
        EXPECT_EQ(buildObjMeshFigure(&first, group.lists, group.faces, materials), nullptr);
    }
}

TEST(ObjNarrowLines, FewVerticesOfALongListNumberAsManyDo) {
    // A group using a small share of the list numbers its points by sorting,
    // a large share through an array: both keep file order.
    std::vector<Qx3DPoint> numbered[2];
    for (int run = 0; run < 2; ++run) {
        const std::size_t unused = run == 0 ? 0 : 1000;
        ObjNarrowGroup group = objNarrowGroup({{u"x", 7}});
        // The extra points go in front, so every point of the group moves up by 1000 and the loop
        // below shifts the indices by the same amount. The faces then use 13 of 1014 points
        // instead of 13 of 14, with the same geometry.
        for (std::size_t i = 0; i < unused; ++i)
            group.lists.positions.insert(group.lists.positions.begin(), {9, 9, float(i)});
        for (std::int32_t& index : group.faces.vertexIndices)
            index += static_cast<std::int32_t>(unused);
        QxMaterial first(u"first");
        const std::unique_ptr<QxSDivSurfaceFigure> surface =
            buildObjFigure(&first, group.lists, group.faces, QxObjMaterialTable());
        ASSERT_NE(surface, nullptr);
        surface->getVertices(numbered[run]);
    }
    // The grid's twelve points and the last one, in file order.
    ASSERT_EQ(numbered[0].size(), 13u);
    EXPECT_EQ(numbered[0].front(), Qx3DPoint(0, 0, 0));
    EXPECT_EQ(numbered[0][5], Qx3DPoint(1, 1, 0));
    EXPECT_EQ(numbered[0].back(), Qx3DPoint(4, 1, 0));
    EXPECT_EQ(numbered[0], numbered[1]);
}

} // namespace

namespace {

// A file of about 4.5 MB (more than one run of blocks): 60 groups of 4,500
// vertices, texture points, textured and plain faces with absolute and
// relative corners, CR LF lines, names and comments beyond ASCII.
std::string objNarrowLargeFile(std::size_t longLineBeforeGroup) {
    std::string text = "mtllib m.mtl\n# \xe6\x97\xa5\xe6\x9c\xac\n";
    int vertices = 0;
    for (std::size_t g = 0; g < 60; ++g) {
        if (g == longLineBeforeGroup)
            text += "#" + std::string(3000, 'x') + "\n";
        // Groups 3, 10, 17 and so on get a name beyond ASCII and a CR LF end, so such lines turn
        // up all through the file.
        text += g % 7 == 3 ? "g \xe7\xae\xb1" + std::to_string(g) + "\r\n" : "g part" + std::to_string(g) + "\n";
        for (int i = 0; i < 4500; ++i) {
            text += "v " + std::to_string(i % 50) + "." + std::to_string(g) + " " + std::to_string(i / 50) +
                    " 0." + std::to_string((i * 7 + static_cast<int>(g)) % 1000) + (i % 3 == 0 ? "\r\n" : "\n");
            ++vertices;
        }
        text += "vt 0.25 0.5\nvt 0.75 0.5\nvt 0.5 1\n";
        text += g % 2 == 0 ? "usemtl T\n" : "usemtl P\n";
        text += "f -1/-1 -2/-2 -3/-3\n";
        // Vertex numbers run on through the whole file, hence the running total. After group 0 it
        // is 4500, and the corners are 4440, 4441, 4491 and 4490: one cell of the grid of 50
        // points a row. The last corner has no texture point.
        text += "f " + std::to_string(vertices - 60) + "/1 " + std::to_string(vertices - 59) + "/2 " +
                std::to_string(vertices - 9) + "/3 " + std::to_string(vertices - 10) + "\r\n";
        text += "usemtl T\nf -4 -5/-2 -55//1\n";
    }
    return text;
}

// What a read made, addresses left out: per figure its group's name, its
// material's name, its points and per face its corners and standard slot.
std::string objNarrowReadSummary(ObjReadRun& run) {
    std::string out;
    for (std::size_t i = 0; i < run.batch.figures.size(); ++i) {
        QxSDivSurfaceFigure* figure = run.surface(i);
        if (figure == nullptr)
            return "not a surface";
        // The conditional yields a temporary string, and binding it to a const reference keeps it
        // alive to the end of the loop body.
        const std::u16string& group = figure->getGroup() ? figure->getGroup()->name : std::u16string();
        // Copying into std::string cuts each UTF-16 unit down to a char, so names beyond ASCII
        // come out garbled, though alike in every summary. The test checks one such name in full
        // by itself.
        out += "figure " + std::string(group.begin(), group.end()) + " / " +
               std::string(figure->getMaterial()->name.begin(), figure->getMaterial()->name.end()) + "\n";
        std::vector<Qx3DPoint> points;
        figure->getVertices(points);
        for (const Qx3DPoint& p : points)
            out += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ";";
        out += "\n";
        for (int f = 0; f < figure->controlMesh()->faceCount; ++f) {
            QxSDivFaceCorners corners;
            if (!figure->controlMesh()->getFaceVertices(f, corners))
                return "face missing";
            for (const Qx3DPoint* p : corners.corners)
                out += std::to_string(p->x) + "," + std::to_string(p->z) + " ";
            if (corners.material.material != nullptr)
                out += "m ";
            const QxTexCoords* slot = corners.texCoords ? corners.texCoords[0].get() : nullptr;
            for (int k = 0; slot != nullptr && k < slot->getLength(); ++k)
                out += std::to_string(slot->getU()[k]) + ":" + std::to_string(slot->getV()[k]) + " ";
            out += "\n";
        }
    }
    return out;
}

TEST(ObjNarrowLines, LargeFilesReadInBlocksAsLineByLine) {
    // A long first line sends the whole file through the line source; one in
    // the middle sends the rest of the file there.
    const std::size_t noLongLine = 1000;
    std::string summaries[3];
    // Each value is the group that the long line precedes. There are 60 groups, so 1000 means no
    // such line. Run 0 is the reference the other two are compared with.
    const std::size_t longLines[] = {0, noLongLine, 31};
    for (int i = 0; i < 3; ++i) {
        ObjReadRun run;
        writeObjTestPng(run.folder.file("t.png"));
        run.write("m.mtl", "newmtl T\nmap_Kd t.png\nnewmtl P\nKd 1 0 0\n");
        const std::string text = objNarrowLargeFile(longLines[i]);
        ASSERT_GT(text.size(), std::size_t{4500000});
        run.write("a.obj", text);
        ASSERT_TRUE(run.read("a.obj"));
        ASSERT_EQ(run.batch.figures.size(), 60u);
        ASSERT_EQ(run.batch.groups.size(), 60u);
        EXPECT_EQ(run.batch.groups[3]->name, u"\u7bb13");
        summaries[i] = objNarrowReadSummary(run);
    }
    EXPECT_EQ(summaries[1], summaries[0]);
    EXPECT_EQ(summaries[2], summaries[0]);
}

} // namespace
