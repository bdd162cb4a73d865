/*
 * Collects the open borders of the selected meshes and turns each non-empty strand into a polyline
 * figure. The new figures go through one edit, and their count decides whether that edit is
 * committed or abandoned and which message follows.
 */
#include "commands/document/QxBorderPolylinesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxPointList.h"

#include <memory>
#include <string>
#include <vector>

void onMakeBorderPolylines(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest({3}, u"縁にポリラインを作成");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 32978, targets))
        return;

    // Counts over all targets, so one mesh with a border is enough for a history entry. The block
    // below ends the edit before the message is shown.
    int made = 0;
    {
        QxCommandEdit edit(document);
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        for (const int index : targets) {
            const auto* meshFigure = static_cast<const QxTriangleMeshFigure*>(list[std::size_t(index)]);
            const QxTriangleMesh* mesh = meshFigure->getMesh();
            if (mesh == nullptr)
                continue;
            QxPointList borders;
            // A mesh for which no borders are delivered is skipped, and the other targets still
            // run.
            if (!getBorderPolylines(*mesh, borders, nullptr))
                continue;
            std::vector<std::vector<QxPointListSegmentRef>> strands;
            borders.collectChains(strands);
            for (const std::vector<QxPointListSegmentRef>& strand : strands) {
                auto shape = std::make_unique<QxPointListShape>();
                for (const QxPointListSegmentRef& ref : strand)
                    shape->addSegment(ref.getSegment().segment, nullptr);
                // An empty strand makes no figure and does not count; the unique pointer frees the
                // shape.
                if (shape->getSegmentCount() == 0)
                    continue;
                auto polyline = std::make_unique<QxPolylineFigure>();
                // The polyline takes over the mesh's material here and its group when it is added.
                polyline->setMaterial(meshFigure->getMaterial());
                polyline->setShape(shape.release());
                edit.addFigure(polyline.release(), meshFigure->getGroup());
                ++made;
            }
        }
        if (made > 0)
            edit.commit(u"境界ポリラインの作成");
        else
            edit.abandon();
    }
    if (made > 0) {
        // Decimal digits widen one to one to char16_t, so 12 gives "12本のポリライン作成".
        const std::string digits = std::to_string(made);
        showCommandMessage(document,
                           std::u16string(digits.begin(), digits.end()) + u"本のポリライン作成");
    } else {
        showCommandMessage(document, u"境界が見つかりませんでした。");
    }
}
