#pragma once
// The line-segment part of the change-figure-attributes command: the
// attribute dialog ("線分の属性") reached through a small interface, the
// information text and the per-figure undo record "線分の属性の変更".

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxLineSegmentFigure;
class QxMaterial;

// Which values differ between the segments: the material (pointer), each end
// coordinate in the user coordinate system and the render radius (spread
// above 5e-05).
struct QxLineSegmentMixedFlags {
    bool material = false;
    bool start[3] = {false, false, false};
    bool end[3] = {false, false, false};
    bool radius = false;
};
QxLineSegmentMixedFlags getLineSegmentMixedFlags(const std::vector<QxLineSegmentFigure*>& figures,
                                                 const QxUserCoordinates& ucs);

// What the dialog shows and returns. Each field has an unchanged flag, set
// when the dialog opens; the dialog clears it when the user edits the field,
// and only cleared fields are applied.
struct QxLineSegmentAttributeValues {
    QxMaterial* material = nullptr;
    std::uint32_t materialColor = 0; // the material's diffuse colour
    bool materialUnchanged = true;
    // The first segment's ends in the current user coordinate system.
    double start[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
    bool startUnchanged[3] = {true, true, true};
    bool endUnchanged[3] = {true, true, true};
    float radius = 0.0f; // "レンダリング時の半径："
    bool radiusUnchanged = true;
    // The read-only "その他：" text.
    std::u16string information;
    // Filled by the routine: the values that differ between the segments, and
    // whether a segment follows a posed joint (its ends cannot be edited).
    QxLineSegmentMixedFlags mixed;
    bool positionLocked = false;
};

// Dialog 171. run shows it modally; true on OK (values hold the result).
class QxLineSegmentAttributeDialog {
public:
    virtual ~QxLineSegmentAttributeDialog() = default;
    virtual bool run(QxLineSegmentAttributeValues& values) = 0;
};

// One segment: "長さ:" and its length. Several: the count and "本の線分",
// "総延長：", "最長：" and "最短：" with the lengths, each line ended by CR LF.
std::u16string makeLineSegmentInformation(const std::vector<QxLineSegmentFigure*>& figures);

// Fills the dialog from the first figure (at least one) and runs it. On OK,
// under the document's drawing lock, each figure gets a
// QxLineSegmentAttributeUndoRecord appended to compound, then the changed
// fields are written (coordinates through the user coordinate system); true.
// Cancel changes nothing; false.
bool editLineSegmentAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxLineSegmentFigure*>& figures,
                               QxDocumentServices* document, QxLineSegmentAttributeDialog& dialog,
                               const QxUserCoordinates& ucs = QxUserCoordinates());
// The dialog the program installs at start-up (null: none, and the routine
// below changes nothing and returns false).
void setLineSegmentAttributeDialog(QxLineSegmentAttributeDialog* dialog);
QxLineSegmentAttributeDialog* getLineSegmentAttributeDialog();
bool editLineSegmentAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxLineSegmentFigure*>& figures,
                               QxDocumentServices* document, const QxUserCoordinates& ucs);

// Keeps the base attributes, shape and radius of a segment figure and its
// selection state; undo and redo exchange them with the figure's.
class QxLineSegmentAttributeUndoRecord : public QxUndoRecord {
public:
    explicit QxLineSegmentAttributeUndoRecord(QxLineSegmentFigure* target);
    ~QxLineSegmentAttributeUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"線分の属性の変更"; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    std::unique_ptr<QxLineSegmentFigure> holder;
    QxLineSegmentFigure* figure;
};
