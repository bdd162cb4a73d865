// The document's attribute command: the figure kinds' attribute dialogs with
// one history entry for all of them.

#include "document/CMy3DViewDoc.h"
#include "document/QxFigureAttributeCommand.h"
#include "figures/core/QxCompoundUndoRecord.h"

#include <memory>

void CMy3DViewDoc::editFigureAttributes(const std::vector<QxModelFigure*>& figures) {
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"図形の属性変更";
    editAttributesByType(figures, *this, *compound);
    if (compound->getRecordCount() > 0) {
        addUndoRecord(compound.release());
        setModified();
    }
    setSceneChanged();
}
