#pragma once
// The point part of the change-figure-attributes command: the attribute
// dialog ("点の属性") reached through a small interface, the information text
// and the per-figure undo record "点の属性の変更".

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMaterial;
class QxPointFigure;

// Which values differ between the points: the material (pointer), each
// coordinate in the user coordinate system and the render radius (spread above
// 5e-05).
struct QxPointMixedFlags {
    bool material = false;
    bool x = false;
    bool y = false;
    bool z = false;
    bool radius = false;
};
QxPointMixedFlags getPointMixedFlags(const std::vector<QxPointFigure*>& figures,
                                     const QxUserCoordinates& ucs);

// What the dialog shows and returns. Each field has an unchanged flag, set
// when the dialog opens; the dialog clears it when the user edits the field,
// and only cleared fields are applied.
struct QxPointAttributeValues {
    QxMaterial* material = nullptr;
    std::uint32_t materialColor = 0; // the material's diffuse colour
    bool materialUnchanged = true;
    // The first point in the current user coordinate system.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool xUnchanged = true;
    bool yUnchanged = true;
    bool zUnchanged = true;
    float radius = 0.0f; // "レンダリング時の半径："
    bool radiusUnchanged = true;
    // The read-only "その他：" text.
    std::u16string information;
    // Filled by the routine: the values that differ between the points, and
    // whether a point follows a posed joint (its position cannot be edited).
    QxPointMixedFlags mixed;
    bool positionLocked = false;
    int figureCount = 1;
};

// Dialog 170. run shows it modally; true on OK (values hold the result).
class QxPointAttributeDialog {
public:
    virtual ~QxPointAttributeDialog() = default;
    virtual bool run(QxPointAttributeValues& values) = 0;
};

// Empty for one figure; for several: the count and "点", "平均点：" and the
// average of the points in world coordinates as "(x , y , z)", each line
// ended by CR LF.
std::u16string makePointInformation(const std::vector<QxPointFigure*>& figures);

// Fills the dialog from the first figure (at least one) and runs it. On OK,
// under the document's drawing lock, each figure gets a
// QxPointAttributeUndoRecord appended to compound, then the changed fields are
// written (coordinates through the user coordinate system); true. Cancel
// changes nothing; false.
bool editPointAttributes(QxCompoundUndoRecord& compound, const std::vector<QxPointFigure*>& figures,
                         QxDocumentServices* document, QxPointAttributeDialog& dialog,
                         const QxUserCoordinates& ucs = QxUserCoordinates());
// The dialog the program installs at start-up (null: none, and the routine
// below changes nothing and returns false).
void setPointAttributeDialog(QxPointAttributeDialog* dialog);
QxPointAttributeDialog* getPointAttributeDialog();
bool editPointAttributes(QxCompoundUndoRecord& compound, const std::vector<QxPointFigure*>& figures,
                         QxDocumentServices* document, const QxUserCoordinates& ucs);

// Keeps the base attributes, shape and radius of a point figure and its
// selection state; undo and redo exchange them with the figure's.
class QxPointAttributeUndoRecord : public QxUndoRecord {
public:
    explicit QxPointAttributeUndoRecord(QxPointFigure* target);
    ~QxPointAttributeUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"点の属性の変更"; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    std::unique_ptr<QxPointFigure> holder;
    QxPointFigure* figure;
};
