// ezdxf reads our DXF exports (through its recover loader: the file holds
// only an ENTITIES section) and finds the entities we wrote, by type and
// layer.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/exchange/dxf_write_test_support.h"
#include "tests/exchange/python_peer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A triangle mesh in a group, a triangle and a line without one are put into the fixture's
// document and exported, and a Python script then counts what it reads back. It counts model space
// entities per pair of type and layer and prints them sorted, one pair a line, so one string
// comparison also catches surplus entities.
const char* const ezdxfCountScript = R"(import sys
from collections import Counter
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
counts = Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace())
for (kind, layer), n in sorted(counts.items()):
    print(kind, layer, n)
)";

class DxfEzdxfWritePeerTest : public DxfWriteFixture {};

TEST_F(DxfEzdxfWritePeerTest, EzdxfFindsOurFacesAndLinesByLayer) {
    QxMaterial* material = document->getMaterialList().front();
    auto shape = std::make_unique<QxTriangleMeshShape>();
    for (int i = 0; i < 3; ++i)
        shape->addTriangle(Qx3DTriangle(Qx3DPoint(i, 0, 0), Qx3DPoint(i + 1, 0, 0), Qx3DPoint(i, 1, 0)), 5e-05);
    // Runs once all three triangles are in the shape.
    shape->buildTopology();
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setMaterial(material);
    // The figure takes over the shape here; the unique_ptr guards it only while it is being built.
    mesh->setShape(shape.release());
    auto* group = new QxGroupNode(u"Mesh", 0);
    document->getGroupList().push_back(group);
    group->addMember(mesh, false);
    document->getFigureList().push_back(mesh);
    document->getFigureList().push_back(new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, 7), Qx3DPoint(1, 0, 7), Qx3DPoint(0, 1, 7)), material));
    document->getFigureList().push_back(
        new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3)), material));

    ASSERT_FALSE(exportAs("ours.dxf").empty());
    bool read = false;
    const std::string counts = runPeerPythonScript(root, ezdxfCountScript, lastPath, read);
    ASSERT_TRUE(read) << counts;
    // The group's name becomes the layer and its three triangles three faces; the figures without
    // a group land on layer 0.
    EXPECT_EQ(counts, "3DFACE 0 1\n3DFACE Mesh 3\nLINE 0 1\n");
}

} // namespace
