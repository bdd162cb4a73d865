#pragma once
// Making one set of copies of figures under a placement, with their group
// and joint memberships: copied joint figures become new joints (uniquely
// named, placed under the copy of their parent joint, or under the parent
// itself when that is not copied; a top-level joint's copy stays
// top-level), copied members join the copy of their node (or the node
// itself when it is not copied), bone bindings are redirected to the copied
// bones when every bone on the way up to the node was copied, and
// control-point animation paths are copied along.
//
// The copied nodes are appended to the document's group list at once, each
// with its "グループ作成" record in `record`; the other copies are handed
// back for the caller to add to the document (and to its figure-list
// record). Used by the copy along a path and the figure reproductions.
//
// A mirrored set (a placement with a reflection) turns every copy inside
// out first so that faces keep their outward side, and mirrors the copied
// control-point paths of the members in their own frame (y negated).

#include "geometry/Qx3DTMatrix.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxModelFigure;

struct QxCopySet {
    // The copies of the figures that are not joint figures, in list order,
    // transformed by the placement; not yet in the document.
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    // Whether joints were copied (the document's group list changed).
    bool jointsCopied = false;
};

QxCopySet makeCopySet(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                      const Qx3DTMatrix& placement, QxCompoundUndoRecord& record,
                      bool mirrored = false);
