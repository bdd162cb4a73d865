// The DXF export: the bare section, layers in CP932, the palette, the group
// codes of every figure kind, the turn to Y-up, the metaball faces, the
// enable rule, the options kept after Cancel and failed writes that keep the
// old file.

#include "exchange/dxf/QxDxfOcs.h"
#include "exchange/dxf/QxDxfWriteGeometry.h"
#include "exchange/dxf/QxDxfWriteNames.h"
#include "document/QxMeshConversion.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "tests/support/file_size_cap.h"
#include "tests/exchange/dxf_write_test_support.h"
#include "tests/exchange/python_peer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The builders put figures into the document and return them; exportAs and exportEntities then run
// the export and give back its text or its parsed entities for comparison. The builders read
// `material` when they are called, so a test can colour later figures differently by replacing the
// pointer. The document's list holds the figures by plain pointer, and a test that exports several
// contents in turn deletes and clears them itself.
class DxfWriteTest : public DxfWriteFixture {
protected:
    DxfWriteTest() { material = document->getMaterialList().front(); }

    template <typename F> F* add(F* figure) {
        document->getFigureList().push_back(figure);
        return figure;
    }
    // Segments that share an end are joined on export, so the list decides the number of chains:
    // addSquareAt5 gives one loop, addTwoPieces two separate lines.
    QxPolylineFigure* addPolyline(const std::vector<std::pair<Qx3DPoint, Qx3DPoint>>& segments) {
        QxPointList list;
        for (const auto& [a, b] : segments)
            list.addSegment(Qx3DSegment(a, b), nullptr);
        return add(new QxPolylineFigure(list, material));
    }
    QxTriangleMeshFigure* addMesh(const std::vector<Qx3DTriangle>& faces) {
        auto mesh = std::make_unique<QxTriangleMeshShape>();
        for (const Qx3DTriangle& t : faces)
            mesh->addTriangle(t, 5e-05);
        mesh->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(material);
        figure->setShape(mesh.release());
        return add(figure);
    }
    QxGroupNode* addGroup(const std::u16string& name) {
        auto* group = new QxGroupNode(name, 0);
        document->getGroupList().push_back(group);
        return group;
    }
    QxTextFigure* addText(const std::u16string& text, int h, int v, const Qx3DPoint& origin = {}) {
        auto* shape = new QxTextShape();
        shape->text = text;
        shape->origin = origin;
        shape->horizontalAlign = static_cast<std::uint8_t>(h);
        shape->verticalAlign = static_cast<std::uint8_t>(v);
        // The transform is updated on both sides of the size, so the one in force at the end was
        // computed after the size was updated.
        shape->updateTransform();
        shape->updateSize();
        shape->updateTransform();
        auto* figure = new QxTextFigure();
        figure->setShape(shape);
        figure->setMaterial(material);
        return add(figure);
    }

    // Formats an expected value with nine digits so that it can be compared as text. The format
    // itself is pinned by literals in NumbersHaveNineDigitsAndThreeDigitExponents.
    static std::string num(double v) { return formatExchangeNumberG(v, 9, true); }

    QxMaterial* material = nullptr;
};

// Four pairs, each a code line and a value line ended by CR LF, with no HEADER or TABLES section.
const std::string kDxfWriteEmpty = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";

// Besides the bytes, the test pins the side effects: one recent file, one options dialog, one save
// prompt and one balanced pair of view updates, even with no figure to write.
TEST_F(DxfWriteTest, EmptyDocumentWritesTheBareSectionWithCrLf) {
    EXPECT_EQ(exportAs("empty.dxf"), kDxfWriteEmpty);
    EXPECT_EQ(prompts.recentFiles, (std::vector<std::string>{lastPath}));
    EXPECT_EQ(prompts.exportExtensions, (std::vector<std::u16string>{u"dxf"}));
    EXPECT_EQ(prompts.exportOptionDialogs, (std::vector<QxExportOptionDialog>{QxExportOptionDialog::dxf}));
    EXPECT_EQ(prompts.saveFilters, (std::vector<std::u16string>{u"dxfファイル (*.dxf)|*.dxf||"}));
    EXPECT_EQ(views.count("beginUpdate"), 1);
    EXPECT_EQ(views.count("endUpdate"), 1);
}

TEST_F(DxfWriteTest, NumbersHaveNineDigitsAndThreeDigitExponents) {
    // The %g of C writes at least two exponent digits, which would commonly give 1e-08 here; the
    // expected strings pad to three. One third shows the cut at nine significant digits.
    add(new QxPointFigure(Qx3DPoint(1e-8, 1.0 / 3.0, -2.5e20), material));
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].values("10"), (std::vector<std::string>{"1e-008"}));
    EXPECT_EQ(e[0].values("20"), (std::vector<std::string>{"0.333333333"}));
    EXPECT_EQ(e[0].values("30"), (std::vector<std::string>{"-2.5e+020"}));
}

TEST_F(DxfWriteTest, LayerIsTheGroupNameInCodePageBytes) {
    struct Case {
        std::u16string group;
        std::string layer;
    };
    // The layer name takes one line of the file, so a CR or LF kept in it would start a new line
    // and a reader would take LINE for an entity. Each becomes one blank, which is why two blanks
    // stand in the result. The emoji is a surrogate pair in UTF-16 but gives a single "?".
    const Case cases[] = {
        {u"図形", "\x90\x7d\x8c\x60"},          // two bytes per character
        {u"a\r\n0\r\nLINE", "a  0  LINE"},      // line ends become blanks
        {u"x\U0001F600y\u00E9", "x?y?"},        // nothing in CP932: "?"
        {u"abc", "abc"},
    };
    add(new QxPointFigure(Qx3DPoint(0, 0, 0), material));
    for (const Case& c : cases) {
        QxGroupNode* group = addGroup(c.group);
        ASSERT_TRUE(group->addMember(add(new QxPointFigure(Qx3DPoint(1, 1, 1), material)), false));
    }
    const std::string text = exportAs("layers.dxf");
    for (const std::string& line : dxfWriteLines(text))
        EXPECT_EQ(line.find("<bare"), std::string::npos) << line;
    const std::vector<DxfWriteEntity> e = dxfWriteEntities(text);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].first("8"), "0") << "a figure outside any group";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(e[i + 1].first("8"), cases[i].layer) << i;
    EXPECT_EQ(toDxfWriteText(u"図形"), "\x90\x7d\x8c\x60");
}

TEST_F(DxfWriteTest, ColourIsTheNearestPaletteEntry) {
    struct Case {
        std::uint32_t rgb; // 0x00BBGGRR
        int colour;
    };
    // The red byte is the lowest: 0x007F7FFF is (255, 127, 127), entry 11. Between equal entries
    // the lower number wins, as pure red shows with 1 and 10.
    const Case cases[] = {
        {0x000A0AFA, 1},  // (250, 10, 10)
        {0x00788282, 8},  // (130, 130, 120)
        {0x00000000, 16}, // (0, 0, 0) to (127, 0, 0)
        {0x000000FF, 1},  // pure red: entry 1 before its repeat 10
        {0x00FFFFFF, 7},  {0x00FF0000, 5},  {0x00C0C0C0, 9}, {0x007F7FFF, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diffuseToDxfColor(c.rgb), c.colour) << std::hex << c.rgb;

    QxMaterial* red = document->getMaterialByColor(0x0000FF, true, false);
    ASSERT_NE(red, nullptr);
    add(new QxPointFigure(Qx3DPoint(0, 0, 0), red));
    add(new QxPointFigure(Qx3DPoint(0, 0, 0), nullptr));
    // This material never enters the document's list, so the export must write 0 although its
    // diffuse colour is red.
    QxMaterial outside;
    outside.setDiffuse(0x0000FF);
    add(new QxPointFigure(Qx3DPoint(0, 0, 0), &outside));
    const std::vector<DxfWriteEntity> e = exportEntities();
    // The figure stays in the document after `outside` is destroyed at the end of the test body,
    // so its pointer is cleared first. The line stands before the ASSERT because a failed ASSERT
    // returns at once.
    document->getFigureList().back()->setMaterial(nullptr);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].first("62"), "1");
    EXPECT_EQ(e[1].first("62"), "0") << "no material";
    EXPECT_EQ(e[2].first("62"), "0") << "a material outside the document's list";
}

// One figure kind and the entities it gives.
struct DxfWriteKindCase {
    const char* kind;
    // Takes the base class because DxfWriteKinds is declared further down. The lambdas cast back
    // to it, which holds because the test that passes *this belongs to DxfWriteKinds.
    std::function<void(DxfWriteTest&)> make;
    std::vector<std::string> names;
    // The group codes of the first entity.
    std::vector<std::string> codes;
};

// The builders are public because the lambdas of the table call them through a DxfWriteKinds
// reference, and a derived test class cannot reach protected members through a reference to its
// base.
class DxfWriteKinds : public DxfWriteTest {
public:
    void addPointFigure() { add(new QxPointFigure(Qx3DPoint(1, 2, 3), material)); }
    void addLineFigure() {
        add(new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3)), material));
    }
    void addTriangleFigure() {
        add(new QxTriangleFigure(Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)),
                                 material));
    }
    void addTwoFaceMesh() {
        addMesh({Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)),
                 Qx3DTriangle(Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0))});
    }
    // The last segment returns to the first point, which makes the run a loop: four segments, four
    // vertices and a closed flag.
    void addSquareAt5() {
        const Qx3DPoint a(0, 0, 5), b(1, 0, 5), c(1, 1, 5), d(0, 1, 5);
        addPolyline({{a, b}, {b, c}, {c, d}, {d, a}});
    }
    // Four points off any one plane (three points always lie in one).
    void addBentPolyline() {
        // The plane through a, b and c has the normal (0, -1, 1). For d the product is -1 + 3 = 2
        // instead of 0, so no flat polyline can hold the four points.
        const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 1), d(0, 1, 3);
        addPolyline({{a, b}, {b, c}, {c, d}});
    }
    // Two lines with no common point are two chains. Two points always lie in some plane, so each
    // is written as an LWPOLYLINE although the second runs obliquely.
    void addTwoPieces() {
        addPolyline({{Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)}, {Qx3DPoint(5, 5, 5), Qx3DPoint(6, 7, 8)}});
    }
    void addCubicCurve() {
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < 5; ++i)
            points.emplace_back(i, (i % 2) * 2.0, i * 0.5, 1.0);
        // Five points of degree 3 need 5 + 3 + 1 = 9 knots. The distinct ones, 0, 1 and 2, bound
        // two spans, and four steps per span make 2 x 4 + 1 = 9 vertices.
        auto* curve = new QxNurbsCurve({0, 0, 0, 0, 1, 2, 2, 2, 2}, 3, points, false);
        auto* figure = add(new QxNurbsCurveFigure(curve, material));
        figure->drawPrecision = 4;
    }
    void addPlaneSurface() {
        std::vector<Qx4DPoint> grid{{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1}, {2, 2, 0, 1}};
        auto* surface = new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, grid, 1, 1, false, false);
        auto* figure = new QxNurbsSurfaceFigure();
        figure->setShape(surface);
        figure->setMaterial(material);
        figure->drawPrecision = 2;
        figure->update();
        add(figure);
    }
    void addOneLineText() { addText(u"abc", 0, 0); }
};

// The codes compared are those of the first entity, in file order and without the opening 0. The
// closed square at z = 5 has a 70 and a 38; the open piece through the origin has neither.
TEST_F(DxfWriteKinds, EachFigureKindWritesItsEntitiesAndGroupCodes) {
    using V = std::vector<std::string>;
    const V face = {"8", "62", "10", "20", "30", "11", "21", "31", "12", "22", "32", "13", "23", "33"};
    const V polyline = {"8", "62", "66", "10", "20", "30", "70"};
    const DxfWriteKindCase cases[] = {
        {"point", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addPointFigure(); }, {"POINT"},
         {"8", "62", "10", "20", "30"}},
        {"line", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addLineFigure(); }, {"LINE"},
         {"8", "62", "10", "20", "30", "11", "21", "31"}},
        {"triangle", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addTriangleFigure(); },
         {"3DFACE"}, face},
        {"mesh", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addTwoFaceMesh(); },
         {"3DFACE", "3DFACE"}, face},
        {"closed square at z = 5", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addSquareAt5(); },
         {"LWPOLYLINE"},
         {"8", "70", "62", "38", "10", "20", "10", "20", "10", "20", "10", "20", "210", "220", "230"}},
        {"bent polyline", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addBentPolyline(); },
         {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}, polyline},
        {"two pieces", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addTwoPieces(); },
         {"LWPOLYLINE", "LWPOLYLINE"}, {"8", "62", "10", "20", "10", "20", "210", "220", "230"}},
        {"cubic curve", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addCubicCurve(); },
         {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "VERTEX",
          "VERTEX", "SEQEND"},
         polyline},
        {"plane surface", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addPlaneSurface(); },
         V(8, "3DFACE"), face},
        {"text", [](DxfWriteTest& t) { static_cast<DxfWriteKinds&>(t).addOneLineText(); }, {"TEXT"},
         {"8", "62", "10", "20", "30", "40", "1", "50", "72", "73"}},
    };
    for (const DxfWriteKindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The list holds plain pointers, so clear() alone would leak the figures. Without this
        // step a kind would also export the figures of the kinds before it.
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        c.make(*this);
        const std::vector<DxfWriteEntity> e = exportEntities();
        EXPECT_EQ(dxfWriteNames(e), c.names);
        // The name comparison above is not fatal, so the loop goes on even with an empty result,
        // and e[0] must not be read then.
        if (!e.empty()) {
            EXPECT_EQ(e[0].codes(), c.codes);
        }
    }
}

// ezdxf's recover loader (our file has no HEADER) lists every entity with
// its layer, colour and vertex count. It refuses LWPOLYLINEs written without
// subclass markers (as ours are), so those are read with ezdxf's tag loader.
const char* const dxfWriteEzdxfListScript = R"(import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "POLYLINE":
        vertices = len(e.vertices)
    elif kind == "3DFACE":
        vertices = len(set(e.wcs_vertices()))
    else:
        vertices = 1
    print(kind, e.dxf.layer, e.dxf.color, vertices)
)";

// A 0 tag opens a new entry and the tags after it fill it. An LWPOLYLINE repeats code 10 for each
// vertex, so counting the 10s counts its vertices. The text is decoded as cp932, the code page in
// which layer names are written.
const char* const dxfWriteEzdxfTagScript = R"(import sys
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], "rt", encoding="cp932", newline=None) as f:
    tags = list(ascii_tags_loader(f))
entities = []
for tag in tags:
    if tag.code == 0:
        entities.append({"kind": tag.value, "layer": "", "color": "", "vertices": 0})
    elif entities and tag.code == 8:
        entities[-1]["layer"] = tag.value
    elif entities and tag.code == 62:
        entities[-1]["color"] = tag.value
    elif entities and tag.code == 10:
        entities[-1]["vertices"] += 1
for e in entities:
    if e["kind"] not in ("SECTION", "ENDSEC", "EOF"):
        print(e["kind"], e["layer"], e["color"], e["vertices"])
)";

// The kinds go through two files: first those the recover loader accepts, then the LWPOLYLINEs
// alone through the tag script.
TEST_F(DxfWriteKinds, EzdxfListsEveryKindWithItsLayerColourAndVertices) {
    QxGroupNode* group = addGroup(u"Shapes");
    material = document->getMaterialByColor(0x0000FF, true, false); // red: colour 1
    ASSERT_NE(material, nullptr);
    addPointFigure();
    addLineFigure();
    addTriangleFigure();
    addTwoFaceMesh();
    addBentPolyline();
    addCubicCurve();
    addOneLineText();
    // The grouping takes the figures added so far, so the green point added after it stays on
    // layer 0.
    for (QxModelFigure* figure : document->getFigureList())
        group->addMember(figure, false);
    material = document->getMaterialByColor(0x00FF00, true, false); // green: colour 3
    addPointFigure(); // outside any group

    exportAs("listed.dxf");
    bool read = false;
    const std::string listed = runPeerPythonScript(root, dxfWriteEzdxfListScript, lastPath, read);
    ASSERT_TRUE(read) << listed;
    // A face lists 3 vertices because the script puts its corners into a set, where the repeated
    // fourth one vanishes. The lone triangle and the mesh of two make the three 3DFACE lines.
    EXPECT_EQ(listed, "POINT Shapes 1 1\n"
                      "LINE Shapes 1 1\n"
                      "3DFACE Shapes 1 3\n"
                      "3DFACE Shapes 1 3\n"
                      "3DFACE Shapes 1 3\n"
                      "POLYLINE Shapes 1 4\n"
                      "POLYLINE Shapes 1 9\n"
                      "TEXT Shapes 1 1\n"
                      "POINT 0 3 1\n");

    for (QxModelFigure* f : document->getFigureList())
        delete f;
    document->getFigureList().clear();
    // `material` is still the green one, so colour 3 is expected here too. The closed square lists
    // 4 vertices, since its first point is not written again at the end.
    addSquareAt5();
    addTwoPieces();
    exportAs("flat.dxf");
    const std::string flat = runPeerPythonScript(root, dxfWriteEzdxfTagScript, lastPath, read);
    ASSERT_TRUE(read) << flat;
    EXPECT_EQ(flat, "LWPOLYLINE 0 3 4\n"
                    "LWPOLYLINE 0 3 2\n"
                    "LWPOLYLINE 0 3 2\n");
}

TEST_F(DxfWriteKinds, SquareAtZ5IsOneClosedLwpolylineWithItsElevation) {
    addSquareAt5();
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].first("70"), "1");
    EXPECT_EQ(e[0].values("10").size(), 4u);
    const double nz = std::stod(e[0].first("230"));
    const double elevation = std::stod(e[0].first("38"));
    // Either direction of the normal is accepted. The elevation is measured along it, so (0, 0,
    // -1) must come with 38 = -5, and both forms place the square at z = 5.
    EXPECT_EQ(std::fabs(nz), 1.0);
    EXPECT_EQ(elevation, 5.0 * nz) << "38 has the sign of the normal";
    EXPECT_EQ(std::stod(e[0].first("210")), 0.0);
    EXPECT_EQ(std::stod(e[0].first("220")), 0.0);
}

TEST_F(DxfWriteKinds, BentPolylineIsA3dPolylineThroughItsPoints) {
    addBentPolyline();
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(e.size(), 6u);
    // In DXF, 70 = 8 marks a 3D polyline, 66 = 1 says that vertices follow, and 32 on a VERTEX
    // marks a vertex of a 3D polyline. One header, four vertices and a SEQEND make the 6 entities.
    EXPECT_EQ(e[0].first("70"), "8");
    EXPECT_EQ(e[0].first("66"), "1");
    const std::vector<Qx3DPoint> expected{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 3}};
    for (int i = 0; i < 4; ++i) {
        const DxfWriteEntity& v = e[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(v.codes(), (std::vector<std::string>{"8", "10", "20", "30", "70"}));
        EXPECT_EQ(v.first("70"), "32");
        const Qx3DPoint p(std::stod(v.first("10")), std::stod(v.first("20")), std::stod(v.first("30")));
        EXPECT_TRUE(p == expected[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(e[5].codes(), (std::vector<std::string>{"8"}));
}

TEST_F(DxfWriteKinds, ChainsRunFromEndToEndAndLoopsAreClosed) {
    // Added last segment first; a separate closed triangle.
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 1), d(2, 2, 3);
    const Qx3DPoint p(5, 0, 0), q(6, 0, 0), r(5, 1, 0);
    QxPointList list;
    // The open run is listed backwards, so taking the segments in list order would not give a, b,
    // c, d; the points must be put in order along the chain. Three open segments give four points,
    // three closed ones give three.
    list.addSegment(Qx3DSegment(c, d), nullptr);
    list.addSegment(Qx3DSegment(b, c), nullptr);
    list.addSegment(Qx3DSegment(a, b), nullptr);
    list.addSegment(Qx3DSegment(p, q), nullptr);
    list.addSegment(Qx3DSegment(q, r), nullptr);
    list.addSegment(Qx3DSegment(r, p), nullptr);
    const std::vector<QxDxfWriteChain> runs = collectDxfWriteChains(list);
    ASSERT_EQ(runs.size(), 2u);
    const std::vector<Qx3DPoint>& open = runs[0].points;
    ASSERT_EQ(open.size(), 4u);
    EXPECT_TRUE(open[0] == a && open[1] == b && open[2] == c && open[3] == d);
    EXPECT_FALSE(runs[0].closed);
    const std::vector<Qx3DPoint>& loop = runs[1].points;
    ASSERT_EQ(loop.size(), 3u) << "the repeated first point is dropped";
    EXPECT_TRUE(loop[0] == p && loop[1] == q && loop[2] == r);
    EXPECT_TRUE(runs[1].closed);
}

TEST_F(DxfWriteKinds, CurveVerticesAreTheSpanSamples) {
    addCubicCurve();
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[0].first("70"), "8");
    const QxNurbsCurve& curve = *static_cast<QxNurbsCurveFigure*>(document->getFigureList()[0])->getCurve();
    // The knots 0, 1 and 2 bound two spans of four steps, 0.25 apart. The shared knot 1 is sampled
    // once, hence 9 points and not 10.
    const double ts[] = {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2};
    for (int i = 0; i < 9; ++i) {
        Qx3DPoint expected;
        ASSERT_TRUE(curve.getPosition3D(ts[i], expected));
        const DxfWriteEntity& v = e[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(v.first("10"), num(expected.x)) << i;
        EXPECT_EQ(v.first("20"), num(expected.y)) << i;
        EXPECT_EQ(v.first("30"), num(expected.z)) << i;
    }
}

TEST_F(DxfWriteKinds, MeshTrianglesTakeTheirOwnMaterialsColour) {
    addTwoFaceMesh();
    auto* mesh = static_cast<QxTriangleMeshFigure*>(document->getFigureList()[0]);
    QxMaterial* blue = document->getMaterialByColor(0xFF0000, true, false);
    // There is one entry per face, in mesh order. A null entry falls back to the figure's own
    // material, so face 0 keeps that colour and face 1 turns blue, palette entry 5.
    mesh->setPartialMaterials({nullptr, blue});
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].first("62"), std::to_string(materialToDxfColor(*material))) << "the figure's";
    EXPECT_EQ(e[1].first("62"), "5");
}

TEST_F(DxfWriteTest, TextInsertionPointFollowsTheAlignments) {
    struct Case {
        int h, v;
        // Picks the expected insertion point from the corners of the line's rectangle. Corner 0 is
        // the start of the lower edge, 1 its end and 3 the end of the upper edge; the centre is
        // the mean of the four.
        std::function<Qx3DPoint(const Qx3DPoint c[4])> at;
    };
    const Case cases[] = {
        {0, 0, [](const Qx3DPoint c[4]) { return c[0]; }},
        {1, 1, [](const Qx3DPoint c[4]) { return (c[0] + c[1] + c[2] + c[3]) * 0.25; }},
        {2, 2, [](const Qx3DPoint c[4]) { return c[3]; }},
        {2, 0, [](const Qx3DPoint c[4]) { return c[1]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.v);
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        QxTextFigure* text = addText(u"Kalven", c.h, c.v, Qx3DPoint(3, 4, 0));
        std::vector<std::u16string> lines;
        std::vector<std::array<double, 4>> xs, ys, zs;
        text->getTextShape()->getLineRectangles(lines, xs, ys, zs);
        ASSERT_EQ(xs.size(), 1u);
        Qx3DPoint corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = Qx3DPoint(xs[0][k], ys[0][k], zs[0][k]);
        const Qx3DPoint expected = c.at(corners);
        const std::vector<DxfWriteEntity> e = exportEntities();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].first("10"), num(expected.x));
        EXPECT_EQ(e[0].first("20"), num(expected.y));
        EXPECT_EQ(e[0].first("30"), num(expected.z));
        // Corner 2 lies at the top of the line above corner 0, so their distance is the text
        // height written under code 40.
        EXPECT_EQ(e[0].first("40"), num((corners[2] - corners[0]).length()));
        EXPECT_EQ(e[0].first("1"), "Kalven");
        EXPECT_EQ(e[0].first("50"), "0");
        EXPECT_EQ(e[0].first("72"), std::to_string(c.h));
        EXPECT_EQ(e[0].first("73"), std::to_string(c.v));
        EXPECT_FALSE(e[0].has("210")) << "a text in the xy plane";
    }
}

TEST_F(DxfWriteTest, TextOfTwoLinesWritesOneEntityPerLine) {
    addText(u"ab\n図形", 0, 0);
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(dxfWriteNames(e), (std::vector<std::string>{"TEXT", "TEXT"}));
    EXPECT_EQ(e[0].first("1"), "ab");
    EXPECT_EQ(e[1].first("1"), "\x90\x7d\x8c\x60");
    EXPECT_GT(std::stod(e[0].first("20")), std::stod(e[1].first("20"))) << "the second line below";
}

TEST_F(DxfWriteTest, UprightTextHasItsExtrusionAndObjectCoordinates) {
    // A text in the xz plane: normal -y, writing along +x.
    QxTextFigure* text = addText(u"up", 0, 0, Qx3DPoint(2, 3, 4));
    QxTextShape& shape = *text->getTextShape();
    // A quarter turn about x takes the text's y axis to +z and its normal from +z to -y.
    // updateTransform() follows so that the export and the rectangles below work with the new
    // angle.
    shape.angles[0] = 1.5707963267948966;
    shape.updateTransform();
    const std::vector<DxfWriteEntity> e = exportEntities();
    ASSERT_EQ(e.size(), 1u);
    const Qx3DPoint n(std::stod(e[0].first("210")), std::stod(e[0].first("220")),
                      std::stod(e[0].first("230")));
    EXPECT_TRUE(n == Qx3DPoint(0, -1, 0)) << n.x << " " << n.y << " " << n.z;
    // For the normal (0, -1, 0) the object axes are x = (1, 0, 0) and y = (0, 0, 1). A world point
    // (2, 3, 4) has the object coordinates (2, 4, -3), and the sum below brings it back: 2 * x + 4
    // * y - 3 * n.
    const QxDxfOcsMatrix axes = makeOcsMatrix(n);
    const Qx3DPoint& ax = axes.ax;
    const Qx3DPoint& ay = axes.ay;
    const Qx3DPoint ocs(std::stod(e[0].first("10")), std::stod(e[0].first("20")), std::stod(e[0].first("30")));
    const Qx3DPoint world = ax * ocs.x + ay * ocs.y + n * ocs.z;
    std::vector<std::u16string> lines;
    std::vector<std::array<double, 4>> xs, ys, zs;
    shape.getLineRectangles(lines, xs, ys, zs);
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_NEAR(world.x, xs[0][0], 1e-7);
    EXPECT_NEAR(world.y, ys[0][0], 1e-7);
    EXPECT_NEAR(world.z, zs[0][0], 1e-7);
    // The writing direction +x seen in the object axes of -y.
    const double rotation = std::stod(e[0].first("50"));
    // Writing along +x gives atan2(0, 1) = 0 degrees here. The difference is folded by whole
    // turns, so 0 and 360 count as the same angle.
    const double expected = std::atan2(Qx3DPoint::dot(Qx3DPoint(1, 0, 0), ay),
                                       Qx3DPoint::dot(Qx3DPoint(1, 0, 0), ax)) * 57.2957795130823;
    EXPECT_NEAR(std::fmod(rotation - expected + 720.0, 360.0), 0.0, 1e-6);
}

TEST_F(DxfWriteTest, TurnToYUpWritesTurnedPointsAndLeavesTheDocumentAlone) {
    QxPointFigure* point = add(new QxPointFigure(Qx3DPoint(1, 2, 3), material));
    // With the turn on, (x, y, z) is written as (y, z, x), so (1, 2, 3) becomes (2, 3, 1). This
    // cyclic shift is a rotation and not a mirror image, so faces keep their orientation. The
    // point in the document must still read (1, 2, 3) afterwards.
    const std::vector<DxfWriteEntity> e = exportEntities(true);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].first("10"), "2");
    EXPECT_EQ(e[0].first("20"), "3");
    EXPECT_EQ(e[0].first("30"), "1");
    document_test::expectPoint(point->getPoint(), 1, 2, 3, 0);
    EXPECT_TRUE(document->exchangeOptions.dxf.outputTopZtoY);
}

TEST_F(DxfWriteTest, HeightMapIsWrittenAsItsTemporaryMeshAndComesBackAfterTheTurn) {
    auto field = std::make_unique<QxHeightField>();
    QxHeightRows samples(3, std::vector<float>(4));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            samples[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<float>(r + c);
    field->setData(std::move(samples));
    field->updateTransform();
    auto* map = new QxHeightFieldFigure();
    map->setShape(field.release());
    map->setMaterial(material);
    add(map);
    // The reference mesh comes from the conversion function, and its vertices are saved before the
    // exports. The end of the test converts the map again: a field left turned would give other
    // vertices.
    const auto expected = makeMeshFigureFromHeightField(*map);
    ASSERT_NE(expected, nullptr);
    ASSERT_GT(expected->getTriangleCount(), 0);
    std::vector<Qx3DPoint> before;
    expected->getVertices(before);
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn);
        const std::vector<DxfWriteEntity> e = exportEntities(turn);
        ASSERT_EQ(e.size(), static_cast<std::size_t>(expected->getTriangleCount()));
        Qx3DTriangle t;
        expected->getMesh()->getTriangle(0, t);
        const Qx3DPoint p = turn ? Qx3DPoint(t.getVertex0().y, t.getVertex0().z, t.getVertex0().x) : t.getVertex0();
        EXPECT_NEAR(std::stod(e[0].first("10")), p.x, 1e-6);
        EXPECT_NEAR(std::stod(e[0].first("20")), p.y, 1e-6);
        EXPECT_NEAR(std::stod(e[0].first("30")), p.z, 1e-6);
    }
    std::vector<Qx3DPoint> after;
    makeMeshFigureFromHeightField(*map)->getVertices(after);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << i;
}

TEST_F(DxfWriteTest, MetaballFacesAreFansOnLayerZeroWithoutColour) {
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({Qx3DPoint(0, 0, 0), 4.0}, {255, 255, 255}, nullptr));
    ball->setMaterial(material);
    document->addFigure(ball);
    ball->addToMetaSurface(document.get());
    ASSERT_TRUE(document->hasMetaElements());
    const QxMetaSurface* field = document->metaballs().getMetaSurface();
    ASSERT_NE(field, nullptr);
    std::size_t triangles = 0;
    // A polygon of n corners makes a fan of n - 2 triangles, so 5 corners give 3 faces. One with
    // fewer than three corners counts as none.
    for (const QxMetaPolygon* polygon : field->collectPolygons())
        triangles += polygon->getCount() >= 3 ? static_cast<std::size_t>(polygon->getCount() - 2) : 0;
    ASSERT_GT(triangles, 0u);
    for (const bool turn : {false, true}) {
        const std::vector<DxfWriteEntity> e = exportEntities(turn);
        ASSERT_EQ(e.size(), triangles) << "the ball figure itself writes nothing";
        const QxMetaPolygon& first = *field->collectPolygons().front();
        const QxMetaVertex& v0 = *first.getVertex(0);
        for (const DxfWriteEntity& face : e) {
            EXPECT_EQ(face.name, "3DFACE");
            EXPECT_EQ(face.first("8"), "0");
            EXPECT_FALSE(face.has("62"));
        }
        const Qx3DPoint p(v0.x, v0.y, v0.z);
        const Qx3DPoint q = turn ? Qx3DPoint(p.y, p.z, p.x) : p;
        // The polygon's first vertex is expected as the second corner of the first face, codes 11,
        // 21 and 31, so a change in the order of the fan's corners shows up here.
        EXPECT_EQ(e[0].first("11"), num(q.x)) << turn;
        EXPECT_EQ(e[0].first("21"), num(q.y)) << turn;
        EXPECT_EQ(e[0].first("31"), num(q.z)) << turn;
    }
}

TEST_F(DxfWriteTest, EnabledWhileTheDocumentHasAFigure) {
    EXPECT_FALSE(OnUpdateFileExportDxf(*document));
    QxPointFigure* hidden = add(new QxPointFigure(Qx3DPoint(), material));
    hidden->setVisible(false);
    EXPECT_TRUE(OnUpdateFileExportDxf(*document)) << "hidden figures count";
}

TEST_F(DxfWriteTest, CancelKeepsTheOptionsChosen) {
    add(new QxPointFigure(Qx3DPoint(), material));
    // The callback plays the user's choices in the options dialog, and the nullopt below plays
    // Cancel in the save dialog. No file results, yet both options must be kept, and the view
    // update and the wait cursor must be closed again.
    prompts.exportOptionsEdit = [](QxExchangeOptions& options) {
        options.dxf.outputTopZtoY = true;
        options.dxf.outputSDivSurfaceByLattice = true;
    };
    prompts.savePaths.push_back(std::nullopt);
    exportDxfFile(*document);
    EXPECT_TRUE(document->exchangeOptions.dxf.outputTopZtoY);
    EXPECT_TRUE(document->exchangeOptions.dxf.outputSDivSurfaceByLattice);
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(views.count("beginUpdate"), 1);
    EXPECT_EQ(views.count("endUpdate"), 1);
    EXPECT_EQ(prompts.waitCursorDepth, 0);
}

TEST_F(DxfWriteTest, FailedWriteKeepsTheOldFileAndAddsNoRecentEntry) {
    std::vector<Qx3DTriangle> faces;
    // The output of 2000 faces is far larger than the cap of 4096 set below, so it cannot fit and
    // the write must fail.
    for (int i = 0; i < 2000; ++i)
        faces.emplace_back(Qx3DPoint(i, 0, 0), Qx3DPoint(i + 1, 0, 0), Qx3DPoint(i, 1, 0));
    addMesh(faces);
    const std::string path = root.file("kept.dxf");
    writeWholeFile(path, {'o', 'l', 'd'});
    {
        // A full disk.
        FileSizeCap cap(4096);
        // The cap has its own block, so it is gone before the results are checked and the file is
        // read back.
        exportAs("kept.dxf");
    }
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(readWholeFile(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(views.count("beginUpdate"), views.count("endUpdate"));
}

TEST_F(DxfWriteTest, TurnedFiguresComeBackWhenTheWriteFails) {
    QxPointFigure* point = add(new QxPointFigure(Qx3DPoint(1, 2, 3), material));
    // The folder does not exist, so the file cannot be opened although the turn was asked for. The
    // point must stand at (1, 2, 3) again on this failure path too.
    exportAs("missing-folder/out.dxf", true);
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    document_test::expectPoint(point->getPoint(), 1, 2, 3, 0);
}

} // namespace
