/*
 * Turns the selected figures by angles typed in degrees, which go to the base form in radians, and
 * ends the operation with one history entry. The collapsed state sits in a static shared by
 * successive forms: the constructor reads it and the destructor writes it back.
 */
#include "operations/QxRotateFiguresForm.h"

bool& QxRotateFiguresForm::keptCompact() {
    static bool compactKept = true;
    return compactKept;
}

QxRotateFiguresForm::QxRotateFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxRigidMotionForm(document, views) {
    compact = keptCompact();
}

QxRotateFiguresForm::~QxRotateFiguresForm() { keptCompact() = compact; }

void QxRotateFiguresForm::setFigures(const std::vector<int>& indices) {
    takeFigures(indices);
    centre = QxMotionMath::cleaned(figuresCentre_, 1e-8);
    showValues();
}

void QxRotateFiguresForm::apply() { applyTyped({0, 0, 0}, rotationDegrees * degree); }

void QxRotateFiguresForm::zero() {
    rotationDegrees = {0, 0, 0};
    showValues();
    repeat_.last[3] = 0.1;
    apply();
}

void QxRotateFiguresForm::setSpecifyCentre(bool on) {
    if (on)
        startSpecifyingCentre();
    else
        endSpecifyingCentre();
}

void QxRotateFiguresForm::useFiguresCentre() {
    // Returns to the centre found for the figures, replacing a typed or picked one, and then
    // leaves the picking state.
    centre = QxMotionMath::cleaned(figuresCentre_, 1e-8);
    endSpecifyingCentre();
}

void QxRotateFiguresForm::commit() {
    commitEntry(u"図形の回転", {0, 0, 0}, rotationDegrees * degree, false);
}

std::u16string QxRotateFiguresForm::helpText() const {
    if (pickingCentre_)
        return u"左クリック：図形の回転中心を指定します。";
    return u"左ドラッグ：図形を回転させます。右クリック：回転を0にリセットします。";
}
