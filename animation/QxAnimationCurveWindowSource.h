#pragma once
// What the curve window, the knot commands and the curve dialogs need of the
// animation editor: its selected tree items with their curves and display
// ranges, the knot selection, the edit mode, the animation position and the
// editor's services (history, refresh, messages). The editor implements it;
// tests implement it with a scripted item list.

#include <memory>
#include <string>
#include <vector>

class QxBSplineCurve;
class QxCompoundUndoRecord;
class QxUndoRecord;

// What a selected tree item animates.
enum class QxCurveItemKind {
    other,            // nothing drawable (a plain group, a material header)
    joint,            // a joint's parameters
    colourParameter,  // the three components of a material or effect colour
    scalarParameter,  // one material or effect value
};

// One component's curve as the editor holds it: the curve (null when the
// component has no animation) and its display range.
struct QxCurveComponentView {
    const QxBSplineCurve* curve = nullptr;
    float rangeMax = 1.0f;
    float rangeMin = 0.0f;
};

class QxAnimationCurveWindowSource {
public:
    virtual ~QxAnimationCurveWindowSource() = default;

    // ---- the selection ---------------------------------------------------------
    // Selected items in selection order; a selection position indexes them.
    virtual int selectedItemCount() const = 0;
    // The record index of the item at a selection position.
    virtual int itemRecordIndex(int position) const = 0;
    virtual QxCurveItemKind itemKind(int position) const = 0;
    // The joint kind (0 … 6) of a joint item; 0 for other items.
    virtual int itemJointKind(int position) const = 0;
    // Components of the item: 1, 2 or 6 for a joint, 3 or 1 for a parameter.
    virtual int componentCount(int position) const = 0;
    // True when the item carries animation curves.
    virtual bool itemIsAnimated(int position) const = 0;
    // The component's curve (null without animation) and its display range.
    virtual QxCurveComponentView componentCurve(int position, int component) const = 0;
    // The same curve for editing in place (a control-point drag); null
    // without animation.
    virtual QxBSplineCurve* editableCurve(int position, int component) = 0;
    // The flat default curve at the item's current value, with its range.
    virtual bool makeDefaultCurve(int position, int component, QxBSplineCurve& curve,
                                  float& rangeMax, float& rangeMin) const = 0;
    // Installs one curve per component (taking them over) with the ranges.
    virtual void setItemCurves(int position, std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                               std::vector<float> maxima, std::vector<float> minima) = 0;
    // The knot-selection bits of a component at a selection position: one bit
    // per knot position of that component's curve.
    virtual std::vector<bool>& knotSelection(int component, int position) = 0;

    // ---- editor state ----------------------------------------------------------
    // 0 select knots, 1 move control points, 2 insert knots.
    virtual int editMode() const = 0;
    virtual int frameCount() const = 0;
    // The document's animation position, 0 … 1.
    virtual float animationPosition() const = 0;
    // False until the editor is attached to a view manager.
    virtual bool hasViewManager() const = 0;
    // True while the document's group tree or materials changed and the
    // editor has not rebuilt its tree yet.
    virtual bool refreshPending() const = 0;
    // The colours of selected knots and of control-point markers (packed RGB,
    // red in the low byte), from the main view's settings.
    virtual unsigned selectedKnotColour() const = 0;
    virtual unsigned controlPointColour() const = 0;
    virtual void setCurveDragging(bool on) = 0;

    // ---- services --------------------------------------------------------------
    // A record restoring all curves of the item as they are now; null when
    // the item has none to restore.
    virtual std::unique_ptr<QxUndoRecord> makeCurveUndoRecord(int position) = 0;
    virtual void addUndoRecord(std::unique_ptr<QxUndoRecord> record) = 0;
    // Re-applies the item's curves at the animation position (joint poses,
    // material values; an ambient colour linked to the diffuse one follows),
    // recording the scene changes into `record`.
    virtual void applyCurveChange(int position, QxCompoundUndoRecord& record) = 0;
    // Tree marks, buttons and the curve window after curve changes.
    virtual void updateItemMark(int position) = 0;
    virtual void updateButtons() = 0;
    virtual void refreshCurveWindow() = 0;
    // Fits the item's display ranges to its curves.
    virtual void fitRangeOfItem(int position) = 0;
    virtual void redrawViews() = 0;
    // A message box with an OK button.
    virtual void showMessage(const std::u16string& text) = 0;
};
