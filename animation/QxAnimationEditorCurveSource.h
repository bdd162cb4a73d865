#pragma once
// The animation editor as its curve window, knot commands and reshaping
// dialogs see it: the editor's selected tree records with their curves and
// display ranges, its knot bits and edit mode, and its services.

#include "animation/QxAnimationCurveWindowSource.h"

#include <cstdint>

class QxAnimationEditor;
class QxAnimationTreeItem;

class QxAnimationEditorCurveSource : public QxAnimationCurveWindowSource {
public:
    explicit QxAnimationEditorCurveSource(QxAnimationEditor& editor) : editor(editor) {}

    // Colours of selected knots and control points (packed RGB, red low);
    // the window sets them from the main view's display settings.
    std::uint32_t knotColour = 0x00FFFF;
    std::uint32_t pointColour = 0x0000FF;

    int selectedItemCount() const override;
    int itemRecordIndex(int position) const override;
    QxCurveItemKind itemKind(int position) const override;
    int itemJointKind(int position) const override;
    int componentCount(int position) const override;
    bool itemIsAnimated(int position) const override;
    QxCurveComponentView componentCurve(int position, int component) const override;
    QxBSplineCurve* editableCurve(int position, int component) override;
    bool makeDefaultCurve(int position, int component, QxBSplineCurve& curve, float& rangeMax,
                          float& rangeMin) const override;
    void setItemCurves(int position, std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                       std::vector<float> maxima, std::vector<float> minima) override;
    std::vector<bool>& knotSelection(int component, int position) override;

    int editMode() const override;
    int frameCount() const override;
    float animationPosition() const override;
    bool hasViewManager() const override;
    bool refreshPending() const override;
    unsigned selectedKnotColour() const override { return knotColour; }
    unsigned controlPointColour() const override { return pointColour; }
    void setCurveDragging(bool on) override;

    std::unique_ptr<QxUndoRecord> makeCurveUndoRecord(int position) override;
    void addUndoRecord(std::unique_ptr<QxUndoRecord> record) override;
    void applyCurveChange(int position, QxCompoundUndoRecord& record) override;
    void updateItemMark(int position) override;
    void updateButtons() override;
    void refreshCurveWindow() override;
    void fitRangeOfItem(int position) override;
    void redrawViews() override;
    void showMessage(const std::u16string& text) override;

private:
    const QxAnimationTreeItem* itemAt(int position) const;

    QxAnimationEditor& editor;
};
