#pragma once
// The two user-interface-thread halves around a native read: the batch is
// prepared from the document before the loader starts (copies of what the
// readers consult), and applied to the document once the read succeeded. A
// batch that is not applied is simply destroyed: the document never saw it.

#include "document/QxNativeFileContext.h"

#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

// applySettings: a whole document is opened (memo, thumbnail flag, settings,
// background image and animation position are taken). mergeTextures: the
// file's textures are merged by name with the document's (imports).
QxNativeReadBatch prepareReadBatch(CMy3DViewDoc& document, bool applySettings,
                                   bool mergeTextures);

// Appends the batch to the document inside the drawing lock: groups, parts,
// figures (to `targetFigures`), the new figures' memberships in the
// document's own groups, materials, textures, eye positions and user
// coordinate systems, then the settings when the batch applies them, the
// camera path, the voxel size and the animation position; afterwards shows
// the queued messages through the document's prompts. The batch is left
// empty. `targetFigures` is the document's figure list or a caller's private
// list (an import that places the figures itself).
void applyReadBatch(CMy3DViewDoc& document, QxNativeReadBatch& batch,
                    std::vector<QxModelFigure*>& targetFigures);
// The same with the document's own figure list.
void applyReadBatch(CMy3DViewDoc& document, QxNativeReadBatch& batch);
