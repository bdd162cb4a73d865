// Our DXF reader on a drawing written by ezdxf (R2000): layers become groups
// (the one switched off hidden), a block becomes a part placed by its two
// inserts, a bulged LWPOLYLINE, a line and a point arrive.

#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/exchange/dxf_test_support.h"
#include "tests/exchange/python_peer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test runs a Python script, held here as a string, that writes a DXF file into the fixture's
// folder, then imports that file and checks the figures left in the document. The output path
// reaches the script as its first argument, so script and import must be given the same path. A
// script that fails ends the test with its output as the message, before the import is tried.
const char* const ezdxfDrawingScript = R"(import sys
import ezdxf
doc = ezdxf.new("R2000")
doc.layers.add("Walls", color=1)
doc.layers.add("Hidden", color=3).off()
block = doc.blocks.new(name="Post", base_point=(0, 0))
block.add_line((0, 0, 0), (0, 0, 2))
msp = doc.modelspace()
msp.add_blockref("Post", (5, 0))
msp.add_blockref("Post", (7, 1))
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, 0)], format="xyseb",
                   dxfattribs={"layer": "Walls"})
msp.add_line((1, 1, 0), (2, 2, 0), dxfattribs={"layer": "Hidden"})
msp.add_point((3, 4, 5))
doc.saveas(sys.argv[1])
)";

// Adds nothing to the fixture it extends; the name sets these tests apart as their own suite.
class DxfEzdxfReadPeerTest : public DxfImportTest {};

// ezdxf's cube as a polyface mesh (argument 2: the release): eight points
// and six quad faces.
const char* const ezdxfPolyfaceCubeScript = R"(import sys
import ezdxf
from ezdxf.render import forms
doc = ezdxf.new(sys.argv[2])
msp = doc.modelspace()
forms.cube().render_polyface(msp, dxfattribs={"layer": "Cube"})
polyface = [e for e in msp if e.dxftype() == "POLYLINE"][0]
print(len(list(polyface.faces())), polyface.dxf.m_count)
doc.saveas(sys.argv[1])
)";

TEST_F(DxfEzdxfReadPeerTest, AnEzdxfDrawingArrivesWithItsLayersBlockAndEntities) {
    const std::string path = root.file("ezdxf.dxf");
    bool written = false;
    const std::string output = runPeerPythonScript(root, ezdxfDrawingScript, path, written);
    ASSERT_TRUE(written) << output;
    ASSERT_TRUE(importFileWithUndo(path, *document));

    QxGroupNode* walls = groupNamed(u"Walls");
    QxGroupNode* hidden = groupNamed(u"Hidden");
    ASSERT_NE(walls, nullptr);
    ASSERT_NE(hidden, nullptr);
    // Only a lower bound, so the test does not fix how many figures the polyline becomes. The
    // fifth value of each "xyseb" vertex is the bulge: 0.5 bends the side from (0, 0) to (4, 0)
    // into an arc of 4·atan(0.5), about 106 degrees.
    EXPECT_GE(walls->getMemberCount(), 1) << "the bulged polyline";
    ASSERT_EQ(hidden->getMemberCount(), 1);
    for (QxModelFigure* f : document->getFigureList()) {
        if (f->getGroup() == hidden) {
            EXPECT_FALSE(f->isVisible()) << "a layer switched off hides its figures";
        }
    }

    // An R2000 drawing also stores its model and paper space as blocks; those must not arrive as
    // parts beside Post.
    ASSERT_EQ(document->getPartList().size(), 1u);
    QxPart* post = document->getPartList()[0];
    EXPECT_EQ(post->name, u"Post");
    EXPECT_EQ(post->figures.size(), 1u);
    const auto inserts = figuresOf<QxPartFigure>();
    ASSERT_EQ(inserts.size(), 2u);
    std::vector<Qx3DPoint> origins;
    for (QxPartFigure* insert : inserts) {
        EXPECT_EQ(insert->getReference()->getPart(), post);
        origins.push_back(insert->getReference()->getOrigin());
    }
    // The origins are searched rather than indexed, so the order of the two inserts does not
    // matter. The script gives x and y alone, and z must come out as 0.
    EXPECT_NE(std::find(origins.begin(), origins.end(), Qx3DPoint(5, 0, 0)), origins.end());
    EXPECT_NE(std::find(origins.begin(), origins.end(), Qx3DPoint(7, 1, 0)), origins.end());

    const auto points = figuresOf<QxPointFigure>();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->getPoint(), Qx3DPoint(3, 4, 5));
}

// An ezdxf polyface cube arrives as one closed triangle mesh: each quad face
// two triangles over the eight shared points.
TEST_F(DxfEzdxfReadPeerTest, AnEzdxfPolyfaceCubeIsAClosedTriangleMesh) {
    for (const char* release : {"R12", "R2000"}) {
        SCOPED_TRACE(release);
        // The path and the release travel as one argument string, and the space between them makes
        // them argv[1] and argv[2] of the script.
        const std::string path = root.file(std::string("cube-") + release + ".dxf");
        bool written = false;
        const std::string output =
            runPeerPythonScript(root, ezdxfPolyfaceCubeScript, path + " " + release, written);
        ASSERT_TRUE(written) << output;
        // For a polyface mesh the m count holds the number of points. Checking it first shows that
        // the peer wrote the expected cube before the import is judged.
        ASSERT_EQ(output, "6 8\n") << "six faces over eight points";
        // Both releases are imported into the same document, so the second pass starts with the
        // first cube present and the test looks for one more figure, at the end of the list.
        const std::size_t before = document->getFigureList().size();
        ASSERT_TRUE(importFileWithUndo(path, *document));
        const auto& figures = document->getFigureList();
        ASSERT_EQ(figures.size(), before + 1);
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figures.back());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMesh()->getFaceCount(), 12);
        EXPECT_EQ(mesh->getMesh()->getVertexCount(), 8);
        double box[6];
        mesh->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        // The box lists the three maxima before the three minima, so box[k] - box[k + 3] is the
        // positive extent along axis k.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(box[k] - box[k + 3], 1.0, 1e-9) << "the unit cube";
        EXPECT_EQ(mesh->getGroup(), groupNamed(u"Cube"));
    }
}

} // namespace
