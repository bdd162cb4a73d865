// Our DXF reader against drawings ezdxf writes as R12 and as R2000: every
// kind of entity ezdxf can put in the release, layers switched off and
// locked, nested blocks and entities in object coordinates. The figure
// counts follow ezdxf's entity list and the object-coordinate entities land
// at the world positions ezdxf computes for them.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/exchange/dxf_test_support.h"
#include "tests/exchange/python_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes the drawing (argument 1) in the release of argument 2 and prints
// the entities of the model space ("entity KIND LAYER"), the written blocks
// other than the model and paper space ("block NAME") and the world
// positions of the entities given in object coordinates ("NAME x y z ...").
const char* const dxfKindsDrawingScript = R"(import math
import sys
import ezdxf
doc = ezdxf.new(sys.argv[2])
modern = doc.dxfversion > "AC1009"
doc.layers.add("Plain", color=1)
doc.layers.add("Off", color=3).off()
doc.layers.add("Locked", color=5).lock()
inner = doc.blocks.new(name="Inner")
inner.add_line((0, 0, 0), (1, 0, 0))
outer = doc.blocks.new(name="Outer")
outer.add_point((0, 1, 0))
outer.add_blockref("Inner", (2, 0))
msp = doc.modelspace()
plain = {"layer": "Plain"}
mirrored = {"layer": "Plain", "extrusion": (0, 0, -1)}
msp.add_point((3, 4, 5), dxfattribs={"layer": "Off"})
msp.add_line((0, 0, 0), (1, 2, 3), dxfattribs={"layer": "Locked"})
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)], dxfattribs=plain)
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs=plain)
circle = msp.add_circle((1, 2, 3), 1, dxfattribs=mirrored)
msp.add_arc((0, 0), 2, 350, 10, dxfattribs=plain)
msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], dxfattribs=plain)
msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], dxfattribs=plain)
mesh = msp.add_polymesh((2, 3), dxfattribs=plain)
for m in range(2):
    for n in range(3):
        mesh.set_mesh_vertex((m, n), (n, m, (m + n) % 2))
polyface = msp.add_polyface(dxfattribs=plain)
polyface.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
text = msp.add_text("Mirror", dxfattribs={"layer": "Plain", "extrusion": (0, 0, -1),
                                           "insert": (1, 2, 3), "height": 1})
msp.add_attdef("TAG", (0, 5), dxfattribs={"layer": "Plain", "flags": 1})
msp.add_blockref("Outer", (10, 0), dxfattribs=plain)
msp.add_blockref("Outer", (20, 0), dxfattribs=plain)
msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(4, 0), dxfattribs=plain).render()
facts = []
if modern:
    ellipse = msp.add_ellipse((1, 2, 0), major_axis=(2, 0, 0), ratio=0.5, start_param=0,
                              end_param=math.pi / 2, dxfattribs=mirrored)
    lw = msp.add_lwpolyline([(0, 0), (2, 0), (2, 1)], dxfattribs={"layer": "Plain", "elevation": 5,
                                                                   "extrusion": (0, 0, -1)})
    msp.add_open_spline([(0, 0, 0), (1, 1, 0), (2, -1, 0), (3, 0, 0)], degree=3, dxfattribs=plain)
    msp.add_mtext("one\\Ptwo", dxfattribs=plain)
    hatch = msp.add_hatch(color=2, dxfattribs=plain)
    edges = hatch.paths.add_edge_path()
    for a, b in [((0, 0), (2, 0)), ((2, 0), (2, 2)), ((2, 2), (0, 2)), ((0, 2), (0, 0))]:
        edges.add_line(a, b)
    leader = msp.add_leader([(0, 0, 1), (1, 1, 1), (2, 1, 1)], dxfattribs={"layer": "Plain", "normal_vector": (0, 0, -1)})
    facts.append(("ellipse", [ellipse.start_point, ellipse.end_point]))
    facts.append(("lwpolyline", list(lw.vertices_in_wcs())))
    facts.append(("leader", list(leader.vertices)))
facts.append(("circle", [circle.ocs().to_wcs(circle.dxf.center)]))
facts.append(("text", [text.ocs().to_wcs(text.dxf.insert)]))
doc.saveas(sys.argv[1])
for e in msp:
    kind = e.dxftype()
    if kind == "POLYLINE":
        kind = "POLYMESH" if e.is_polygon_mesh else "POLYFACE" if e.is_poly_face_mesh else "POLYLINE"
    print("entity", kind, e.dxf.layer)
# The block names as written. Only "*MODEL_SPACE" and "*PAPER_SPACE" are no
# blocks to us: R12's "$MODEL_SPACE" and "$PAPER_SPACE" become (empty) parts.
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], "rt", errors="replace", newline=None) as f:
    tags = list(ascii_tags_loader(f))
written = []
in_block = False
for tag in tags:
    if tag.code == 0:
        in_block = tag.value == "BLOCK"
    elif in_block and tag.code == 2:
        written.append(tag.value)
        in_block = False
for name in sorted(n for n in written if n.upper() not in ("*MODEL_SPACE", "*PAPER_SPACE")):
    print("block", name)
for name, points in facts:
    print(name, " ".join("%.17g %.17g %.17g" % (p[0], p[1], p[2]) for p in points))
)";

// What ezdxf said about its drawing.
struct DxfKindsPeerReport {
    // Kept in the order of the model space, because the test pairs entry i with figure i of the
    // document.
    std::vector<std::pair<std::string, std::string>> entities; // kind, layer
    // Already sorted by the script, so the test sorts only its own list of parts before comparing.
    std::vector<std::u16string> blocks;
    // Keyed by the first word of the line, such as "circle" or "leader". The curve names appear
    // only when the release can hold those entities.
    std::map<std::string, std::vector<Qx3DPoint>> positions;
};

// Sorts the script's output by the first word of each line. Fields are split at blanks, so this
// relies on layer and block names without spaces, as the script uses.
DxfKindsPeerReport dxfKindsParseReport(const std::string& output) {
    DxfKindsPeerReport report;
    std::istringstream lines(output);
    lines.imbue(std::locale::classic());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        // The numbers are written with a decimal point, so the classic locale keeps a global
        // locale with a decimal comma from cutting them short.
        words.imbue(std::locale::classic());
        std::string head;
        words >> head;
        if (head == "entity") {
            std::string kind;
            std::string layer;
            words >> kind >> layer;
            report.entities.emplace_back(kind, layer);
        } else if (head == "block") {
            std::string name;
            words >> name;
            // Widens byte by byte, which is right only for ASCII names.
            report.blocks.emplace_back(name.begin(), name.end());
        } else if (!head.empty()) {
            // Every other word opens a list of positions, and the entry exists even if no numbers
            // follow. The test therefore checks the sizes before it takes an element.
            std::vector<Qx3DPoint>& points = report.positions[head];
            double x = 0;
            double y = 0;
            double z = 0;
            // Takes whole triples only; one or two numbers left at the end add no point.
            while (words >> x >> y >> z)
                points.emplace_back(x, y, z);
        }
    }
    return report;
}

// The figure kind our reader makes of each entity kind ezdxf lists.
std::string dxfKindsFigureOf(const std::string& entity) {
    static const std::map<std::string, std::string> figureOf{
        {"POINT", "point"},         {"LINE", "line"},          {"3DFACE", "triangle"},
        {"SOLID", "mesh"},          {"POLYMESH", "mesh"},      {"HATCH", "mesh"},
        {"CIRCLE", "arc"},          {"ARC", "arc"},            {"POLYLINE", "polyline"},
        {"POLYFACE", "mesh"},       {"ELLIPSE", "polyline"},   {"LWPOLYLINE", "polyline"},
        {"LEADER", "polyline"},     {"SPLINE", "curve"},       {"TEXT", "text"},
        {"ATTDEF", "text"},         {"MTEXT", "text"},         {"INSERT", "part figure"},
        {"DIMENSION", "part figure"}};
    const auto found = figureOf.find(entity);
    // An entity kind outside the table gives a text that dxfKindsFigureKind never returns, so the
    // comparison fails and names the kind.
    return found == figureOf.end() ? "unexpected " + entity : found->second;
}

// Tries one type after another and returns the first that fits. The words must match those in
// dxfKindsFigureOf exactly, since the test compares the two strings. A null figure fits none and
// gives "other".
std::string dxfKindsFigureKind(const QxModelFigure* figure) {
    if (dynamic_cast<const QxPointFigure*>(figure))
        return "point";
    if (dynamic_cast<const QxLineSegmentFigure*>(figure))
        return "line";
    if (dynamic_cast<const QxTriangleFigure*>(figure))
        return "triangle";
    if (dynamic_cast<const QxTriangleMeshFigure*>(figure))
        return "mesh";
    if (dynamic_cast<const QxArcFigure*>(figure))
        return "arc";
    if (dynamic_cast<const QxPolylineFigure*>(figure))
        return "polyline";
    if (dynamic_cast<const QxNurbsCurveFigure*>(figure))
        return "curve";
    if (dynamic_cast<const QxTextFigure*>(figure))
        return "text";
    if (dynamic_cast<const QxPartFigure*>(figure))
        return "part figure";
    return "other";
}

// Turns a list of segments back into vertices: the start of the first segment, then the end of
// each, so two segments give three points. This holds only if every segment starts where the one
// before it ended. An empty list gives an empty result.
std::vector<Qx3DPoint> dxfKindsChain(const QxPolylineFigure& figure) {
    std::vector<Qx3DPoint> points;
    const QxPointList* list = figure.getPointList();
    for (int i = 0; i < list->getSegmentCount(); ++i) {
        const Qx3DSegment segment = list->getSegment(i).segment;
        if (i == 0)
            points.push_back(segment.getStart());
        points.push_back(segment.getEnd());
    }
    return points;
}

// Checks the distance between the points, not each coordinate, against 1e-9. A failure does not
// end the test, so the remaining positions are still compared.
void dxfKindsExpectNear(const Qx3DPoint& ours, const Qx3DPoint& peers, const char* what) {
    EXPECT_NEAR((ours - peers).length(), 0.0, 1e-9)
        << what << ": ours (" << ours.x << ", " << ours.y << ", " << ours.z << "), ezdxf's ("
        << peers.x << ", " << peers.y << ", " << peers.z << ")";
}

// Combines the import fixture with a parameter, the release name that is handed on to ezdxf.
class DxfEzdxfKindsPeerTest : public DxfImportTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The polyline whose chain starts nearest to `start`.
    const QxPolylineFigure* polylineStartingAt(const Qx3DPoint& start) const {
        // Stays null if no polyline has any points, so callers check the result. The nearest start
        // may still be far away; the comparison of points afterwards decides whether it is the
        // right figure.
        const QxPolylineFigure* best = nullptr;
        double bestDistance = 1e300;
        for (const QxPolylineFigure* line : figuresOf<QxPolylineFigure>()) {
            const std::vector<Qx3DPoint> chain = dxfKindsChain(*line);
            // An empty chain has no front point to measure from.
            if (chain.empty())
                continue;
            const double distance = (chain.front() - start).length();
            // With equal distances the earlier polyline is kept.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = line;
            }
        }
        return best;
    }
};

TEST_P(DxfEzdxfKindsPeerTest, EveryKindArrivesWithItsLayersBlocksAndWorldPositions) {
    const std::string path = root.file("kinds.dxf");
    bool written = false;
    // The script takes the path as its first argument and the release as its second, so the order
    // in this string matters.
    const std::string output =
        runPeerPythonScript(root, dxfKindsDrawingScript, path + " " + GetParam(), written);
    // Without a written drawing there is nothing to import; the script's output then tells why.
    ASSERT_TRUE(written) << output;
    const DxfKindsPeerReport report = dxfKindsParseReport(output);
    ASSERT_FALSE(report.entities.empty()) << output;
    ASSERT_TRUE(importFileWithUndo(path, *document));

    // One figure per entity, of the kind the entity makes, in the file's order.
    const auto& figures = document->getFigureList();
    // Must end the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(figures.size(), report.entities.size()) << output;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const auto& [kind, layer] = report.entities[i];
        EXPECT_EQ(dxfKindsFigureKind(figures[i]), dxfKindsFigureOf(kind)) << i << ": " << kind;
        // The group is dereferenced in the next check, so a figure without one has to stop the
        // test here.
        ASSERT_NE(figures[i]->getGroup(), nullptr) << kind;
        EXPECT_EQ(figures[i]->getGroup()->name, std::u16string(layer.begin(), layer.end())) << kind;
        // The script gives its ATTDEF flag 1, and such a figure is expected hidden even though its
        // layer "Plain" is on. The point is hidden for the other reason, its layer "Off".
        const bool attdefFlagOne = kind == "ATTDEF";
        EXPECT_EQ(figures[i]->isVisible(), layer != "Off" && !attdefFlagOne) << kind;
    }

    // The layer table: "Off" hidden, "Locked" locked.
    QxGroupNode* locked = groupNamed(u"Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->selectionLocked);
    QxGroupNode* plain = groupNamed(u"Plain");
    ASSERT_NE(plain, nullptr);
    // Guards against a reader that locks every layer.
    EXPECT_FALSE(plain->selectionLocked);

    // Every block is a part; "Outer" places "Inner".
    std::vector<std::u16string> parts;
    const QxPart* outer = nullptr;
    for (const QxPart* part : document->getPartList()) {
        parts.push_back(part->name);
        if (part->name == u"Outer")
            outer = part;
    }
    // Parts may come in any order. Plain comparison of the names sorts ASCII text as the script's
    // own sort does.
    std::sort(parts.begin(), parts.end());
    // Compares whole lists, so a part made twice would show. "Outer" is inserted at two places and
    // must still be a single part.
    EXPECT_EQ(parts, report.blocks);
    ASSERT_NE(outer, nullptr);
    bool placesInner = false;
    // "Outer" also holds a point, so its figures are searched for a part figure whose reference
    // leads to "Inner". A reference without a part is passed over.
    for (const QxModelFigure* figure : outer->figures)
        if (const auto* instance = dynamic_cast<const QxPartFigure*>(figure))
            placesInner = placesInner || (instance->getReference()->getPart() != nullptr &&
                                          instance->getReference()->getPart()->name == u"Inner");
    EXPECT_TRUE(placesInner);

    // Object coordinates: the positions ezdxf computes.
    const auto& positions = report.positions;
    // CIRCLE and ARC both become arc figures. The script adds the circle first, so the front one
    // is the circle.
    const auto arcs = figuresOf<QxArcFigure>();
    ASSERT_FALSE(arcs.empty());
    ASSERT_EQ(positions.at("circle").size(), 1u);
    // The circle is given at (1,2,3) with its extrusion pointing down. That turns the x axis
    // around as well, so the world centre is (-1,2,-3), and a reader that ignored the extrusion
    // would be caught.
    dxfKindsExpectNear(arcs.front()->getArc()->getCentre(), positions.at("circle")[0], "circle centre");
    const auto texts = figuresOf<QxTextFigure>();
    // The mirrored text is added before the ATTDEF and the MTEXT, so it is the front one here. It
    // has the same insert point and extrusion as the circle.
    ASSERT_FALSE(texts.empty());
    ASSERT_EQ(positions.at("text").size(), 1u);
    dxfKindsExpectNear(texts.front()->getTextShape()->origin, positions.at("text")[0], "text origin");
    // The script draws an ellipse only for releases newer than R12, so the R12 run skips this
    // block.
    if (const auto ellipse = positions.find("ellipse"); ellipse != positions.end()) {
        ASSERT_EQ(ellipse->second.size(), 2u);
        const QxPolylineFigure* ours = polylineStartingAt(ellipse->second[0]);
        ASSERT_NE(ours, nullptr);
        // Only the ends are compared, since the points between them depend on how finely the
        // reader divides the curve. The quarter runs from (3,2,0) to (1,1,0); with the extrusion
        // pointing up it would end at (1,3,0).
        const std::vector<Qx3DPoint> chain = dxfKindsChain(*ours);
        dxfKindsExpectNear(chain.front(), ellipse->second[0], "ellipse start");
        dxfKindsExpectNear(chain.back(), ellipse->second[1], "ellipse end");
    }
    // The two treat a downward direction differently. The LWPOLYLINE is in object coordinates, so
    // its vertex (2,0) at elevation 5 lands at (-2,0,-5). The leader's vertices are already world
    // positions and must stay as given, starting at (0,0,1).
    for (const char* name : {"lwpolyline", "leader"}) {
        const auto peer = positions.find(name);
        // In the R12 run neither name was reported.
        if (peer == positions.end())
            continue;
        const QxPolylineFigure* ours = polylineStartingAt(peer->second.front());
        ASSERT_NE(ours, nullptr) << name;
        const std::vector<Qx3DPoint> chain = dxfKindsChain(*ours);
        // Equal lengths are needed before the loop indexes both lists.
        ASSERT_EQ(chain.size(), peer->second.size()) << name;
        for (std::size_t i = 0; i < chain.size(); ++i)
            dxfKindsExpectNear(chain[i], peer->second[i], name);
    }
}

// Runs the whole test once for each release. The strings go to ezdxf unchanged, so they must be
// release names it knows.
INSTANTIATE_TEST_SUITE_P(Releases, DxfEzdxfKindsPeerTest, ::testing::Values("R12", "R2000"));

} // namespace
