/*
 * Holds what a placing operation keeps from figure to figure. Construction takes the current
 * material and the remembered collapsed flag; destruction writes the flag back and releases the
 * undo floor. Field values pass through the optional reader and window, and a derived form hands
 * each finished figure to commitFigure, which wraps it in one undo record.
 */
#include "interaction/QxPlacingForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "interaction/QxOptionWindow.h"

#include <algorithm>

// Returns a reference to the one static pointer, so assigning through the call installs the
// chooser for all forms.
QxMaterialChooser*& optionDialogMaterialChooser() {
    static QxMaterialChooser* chooser = nullptr;
    return chooser;
}

QxPlacingForm::QxPlacingForm(QxViewManagerServices& views, bool& rememberedCollapsed)
    : collapsed(rememberedCollapsed), views_(views), rememberedCollapsed_(rememberedCollapsed) {
    material = document().getCurrentMaterial();
}

QxPlacingForm::~QxPlacingForm() {
    rememberedCollapsed_ = collapsed;
    // Released only if this form set the floor.
    if (holdsUndoFloor_)
        document().undoHistory().clearUndoFloor();
}

CMy3DViewDoc& QxPlacingForm::document() const {
    return *views_.document();
}

bool QxPlacingForm::readFields() {
    return !fieldReader || fieldReader();
}

void QxPlacingForm::writeFields() {
    if (window)
        window->showFormValues();
}

void QxPlacingForm::activateField(int controlId) {
    if (window)
        window->focusField(controlId);
}

void QxPlacingForm::ok() {
    endOperation();
}

void QxPlacingForm::cancel() {
    endOperation();
}

void QxPlacingForm::endOperation() {
    views_.resetToDefaultInteraction();
}

std::uint32_t QxPlacingForm::materialColour() const {
    // The mask clears the top byte: 0xFF3366CC becomes 0x003366CC.
    return material ? material->getDiffuse() & 0x00FFFFFFu : 0x00FFFFFFu;
}

void QxPlacingForm::chooseColour(std::uint32_t colour) {
    material = document().getMaterialByColor(colour & 0x00FFFFFFu, true, true);
    views_.redraw(false);
}

bool QxPlacingForm::canChooseMaterial() const {
    return optionDialogMaterialChooser() != nullptr && !document().getMaterialList().empty();
}

bool QxPlacingForm::chooseMaterial() {
    if (!canChooseMaterial())
        return false;
    const std::vector<QxMaterial*>& list = document().getMaterialList();
    const auto found = std::find(list.begin(), list.end(), material);
    // Stays -1 when the current material is not in the list, so nothing is preselected.
    const int preselected = found != list.end() ? static_cast<int>(found - list.begin()) : -1;
    int chosen = -1;
    if (!optionDialogMaterialChooser()->chooseMaterial(preselected, chosen))
        return false;
    // An index outside the list or an empty entry counts as no choice, and the old material stays.
    if (chosen < 0 || chosen >= static_cast<int>(list.size()) || !list[std::size_t(chosen)])
        return false;
    material = list[static_cast<std::size_t>(chosen)];
    return true;
}

// Compares pointer values only, so a material that has already been deleted is never dereferenced.
// With an empty list the form is left without a material, which materialColour shows as white.
void QxPlacingForm::recheckMaterial() {
    const std::vector<QxMaterial*>& list = document().getMaterialList();
    if (std::find(list.begin(), list.end(), material) == list.end())
        material = list.empty() ? nullptr : list.front();
    writeFields();
}

void QxPlacingForm::commitFigure(QxModelFigure* figure, const std::u16string& recordName) {
    CMy3DViewDoc& doc = document();
    auto* record = new QxFigureListUndoRecord(&doc);
    record->name = recordName;
    views_.lockDrawing();
    doc.addFigure(figure);
    // The record needs the index of the figure just appended: with four figures before, the size
    // is now 5 and the index 4. Recording before addFigure would name the wrong entry.
    record->recordAddedFigure(static_cast<int>(doc.getFigureList().size()) - 1);
    doc.addUndoRecord(record);
    doc.setModified();
    doc.setSceneChanged();
    views_.unlockDrawing();
    views_.redraw(false);
    // firstCommit_ limits this to one call per form, and forms without a floor leave the history
    // switch alone.
    if (holdsUndoFloor_ && firstCommit_) {
        firstCommit_ = false;
        doc.undoHistory().enableUndoHistory(true);
    }
}

// Repeated calls do nothing, so the floor stays where the first one put it.
void QxPlacingForm::holdUndoFloor() {
    if (holdsUndoFloor_)
        return;
    holdsUndoFloor_ = true;
    document().undoHistory().setUndoFloor();
}
