// A user's DXF round trip in the started program: File > "読み込み(R)..."
// with the DXF type, whose "設定..." chooses "円弧図形を作成", imports an
// ezdxf-written drawing with two layers (one off), a bulged LWPOLYLINE, a
// block inserted twice and a HATCH; Undo takes all of it away and Redo brings
// it back; "書き出し(&U)" > "DXF(&D)..." writes a file whose layers and
// entity counts ezdxf reads back.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/QxMainMenu.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/dxf/QxDxfExportCommand.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/exchange/python_peer.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Layer "Outline" (red) holds the two inserts of block "Tile" (one face), a
// LWPOLYLINE whose first segment bulges into a half circle and a solid HATCH
// of four line edges; layer "Notes" is switched off and holds a line and a
// point.
const char* const dxfEndToEndDrawingScript = R"(import sys
import ezdxf
doc = ezdxf.new("R2000")
doc.layers.add("Outline", color=1)
doc.layers.add("Notes", color=3).off()
tile = doc.blocks.new(name="Tile", base_point=(0, 0))
tile.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
msp = doc.modelspace()
msp.add_blockref("Tile", (5, 0), dxfattribs={"layer": "Outline"})
msp.add_blockref("Tile", (8, 0), dxfattribs={"layer": "Outline"})
msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb",
                   dxfattribs={"layer": "Outline"})
hatch = msp.add_hatch(color=5, dxfattribs={"layer": "Outline"})
edges = hatch.paths.add_edge_path()
edges.add_line((10, 0), (12, 0))
edges.add_line((12, 0), (12, 2))
edges.add_line((12, 2), (10, 2))
edges.add_line((10, 2), (10, 0))
msp.add_line((0, 5, 0), (3, 5, 0), dxfattribs={"layer": "Notes"})
msp.add_point((1, 6, 0), dxfattribs={"layer": "Notes"})
doc.saveas(sys.argv[1])
)";

// Entities by type and layer, then the layers they name, as ezdxf's tag
// loader reads them: its recover loader refuses our LWPOLYLINEs, which are
// written without subclass markers.
const char* const dxfEndToEndCountScript = R"(import sys
from collections import Counter
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], "rt", encoding="cp932", newline=None) as f:
    tags = list(ascii_tags_loader(f))
entities = []
for tag in tags:
    if tag.code == 0:
        entities.append([tag.value, ""])
    elif entities and tag.code == 8:
        entities[-1][1] = tag.value
entities = [e for e in entities if e[0] not in ("SECTION", "ENDSEC", "EOF")]
for (kind, layer), n in sorted(Counter((kind, layer) for kind, layer in entities).items()):
    print(kind, layer, n)
print("layers", " ".join(sorted(set(layer for kind, layer in entities))))
)";

template <class Figure>
std::vector<Figure*> dxfEndToEndFiguresOf(CMy3DViewDoc& document) {
    std::vector<Figure*> found;
    for (QxModelFigure* figure : document.getFigureList())
        if (auto* typed = dynamic_cast<Figure*>(figure))
            found.push_back(typed);
    return found;
}

QxGroupNode* dxfEndToEndGroup(CMy3DViewDoc& document, const std::u16string& name) {
    for (QxGroupNode* group : document.getGroupList())
        if (group != nullptr && group->name == name)
            return group;
    return nullptr;
}

// What the import brings: checked after the import and again after Redo.
void dxfEndToEndExpectImported(CMy3DViewDoc& document) {
    QxGroupNode* outline = dxfEndToEndGroup(document, u"Outline");
    QxGroupNode* notes = dxfEndToEndGroup(document, u"Notes");
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(notes, nullptr);
    // ezdxf's table also lists "0" and "Defpoints": no figure joins them, so
    // their groups, left empty, are not kept.
    EXPECT_EQ(document.getGroupList().size(), 2u);

    // The block: one part, placed twice.
    ASSERT_EQ(document.getPartList().size(), 1u);
    QxPart* tile = document.getPartList().front();
    EXPECT_EQ(tile->name, u"Tile");
    ASSERT_EQ(tile->figures.size(), 1u);
    EXPECT_NE(dynamic_cast<QxTriangleFigure*>(tile->figures.front()), nullptr);
    const auto inserts = dxfEndToEndFiguresOf<QxPartFigure>(document);
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0]->getReference()->getPart(), tile);
    EXPECT_EQ(inserts[1]->getReference()->getPart(), tile);
    EXPECT_EQ(inserts[0]->getReference()->getOrigin(), Qx3DPoint(5, 0, 0));
    EXPECT_EQ(inserts[1]->getReference()->getOrigin(), Qx3DPoint(8, 0, 0));

    // The bulged segment is an arc figure, the straight rest a polyline.
    const auto arcs = dxfEndToEndFiguresOf<QxArcFigure>(document);
    ASSERT_EQ(arcs.size(), 1u);
    const QxArc* arc = arcs[0]->getArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR((arc->getCentre() - Qx3DPoint(1, 0, 0)).length(), 0.0, 1e-9);
    EXPECT_NEAR(arc->getRadius(), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(arc->getAngle()), 3.14159265358979, 1e-9);
    const auto polylines = dxfEndToEndFiguresOf<QxPolylineFigure>(document);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->getSegmentCount(), 1);

    // The hatch is a filled mesh of its square.
    const auto meshes = dxfEndToEndFiguresOf<QxTriangleMeshFigure>(document);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_NE(meshes[0]->getMesh(), nullptr);
    EXPECT_EQ(meshes[0]->getMesh()->getFaceCount(), 2);

    for (QxModelFigure* figure : {static_cast<QxModelFigure*>(inserts[0]),
                                  static_cast<QxModelFigure*>(inserts[1]),
                                  static_cast<QxModelFigure*>(arcs[0]),
                                  static_cast<QxModelFigure*>(polylines[0]),
                                  static_cast<QxModelFigure*>(meshes[0])}) {
        EXPECT_EQ(figure->getGroup(), outline);
        EXPECT_TRUE(figure->isVisible());
    }

    // The off layer's line and point are there but hidden and unselected.
    const auto lines = dxfEndToEndFiguresOf<QxLineSegmentFigure>(document);
    const auto points = dxfEndToEndFiguresOf<QxPointFigure>(document);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(points.size(), 1u);
    for (QxModelFigure* figure : {static_cast<QxModelFigure*>(lines[0]),
                                  static_cast<QxModelFigure*>(points[0])}) {
        EXPECT_EQ(figure->getGroup(), notes);
        EXPECT_FALSE(figure->isVisible());
        EXPECT_FALSE(figure->isSelected());
    }
    EXPECT_EQ(document.getFigureList().size(), 7u);
}

class DxfExchangeEndToEndTest : public ExchangeStartupFixture {};

TEST_F(DxfExchangeEndToEndTest, ImportWithArcFiguresUndoRedoThenExportReadByEzdxf) {
    start();
    CMainFrame& frame = *app.mainFrame;
    CMy3DViewDoc& document = *app.document;
    const std::string drawing = folder_.file("drawing.dxf");
    bool written = false;
    const std::string output = runPeerPythonScript(folder_, dxfEndToEndDrawingScript, drawing, written);
    ASSERT_TRUE(written) << output;
    document.exchangeOptions.dxf.inputArcType = 0;

    // File > 読み込み(R)...: the DXF type, its options choosing arc figures,
    // the file, then the placement dialog keeping the file's position.
    QAction* import = menuWalk::placedItem(frame, QxFileCommand::import);
    ASSERT_NE(import, nullptr);
    ImportDialogAnswer answer(3, QString::fromStdString(drawing), QStringLiteral("743"),
                              [](QWidget* options) {
                                  auto* arcs = options->findChild<QRadioButton*>(QStringLiteral("1767"));
                                  ASSERT_NE(arcs, nullptr);
                                  EXPECT_EQ(arcs->text(), QStringLiteral("円弧図形を作成"));
                                  arcs->click();
                              });
    ASSERT_TRUE(menuWalk::choose(frame, *import));
    ASSERT_TRUE(answer.fileAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_TRUE(answer.placementAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("DXF読み込みの設定"));
    EXPECT_EQ(document.exchangeOptions.dxf.inputArcType, 1);
    QApplication::processEvents();
    dxfEndToEndExpectImported(document);

    // Undo takes figures, groups and the part away; Redo brings them back.
    QAction* undo = menuWalk::placedItem(frame, QxFrameCommand::undo);
    QAction* redo = menuWalk::placedItem(frame, QxFrameCommand::redo);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    ASSERT_TRUE(menuWalk::choose(frame, *undo));
    QApplication::processEvents();
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_TRUE(document.getGroupList().empty());
    EXPECT_TRUE(document.getPartList().empty());
    ASSERT_TRUE(menuWalk::choose(frame, *redo));
    QApplication::processEvents();
    dxfEndToEndExpectImported(document);

    // 書き出し(&U) > DXF(&D)...: arcs and part figures are not written.
    QAction* exportDxf = menuWalk::itemAlong(
        frame, {QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")}, kFileExportDxfCommand);
    ASSERT_NE(exportDxf, nullptr);
    ExportSaveDialogAnswer save(QString::fromStdString(folder_.file("exported")), [](QWidget*) {});
    ASSERT_TRUE(menuWalk::choose(frame, *exportDxf));
    ASSERT_TRUE(save.saveAnswered());
    const std::string exported = folder_.file("exported.dxf");
    bool read = false;
    const std::string counts = runPeerPythonScript(folder_, dxfEndToEndCountScript, exported, read);
    ASSERT_TRUE(read) << counts;
    EXPECT_EQ(counts, "3DFACE Outline 2\n"
                      "LINE Notes 1\n"
                      "LWPOLYLINE Outline 1\n"
                      "POINT Notes 1\n"
                      "layers Notes Outline\n");
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), exported);
    document.setModified(false);
}

} // namespace
