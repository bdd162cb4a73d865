/*
 * Keeps the state of the property dialog: the constructor copies the command's record in, the
 * click, edit and select methods change it, and writeTo copies it back. A handler that accepts a
 * user's change also clears that setting's mixed flag, and some handlers enable or disable
 * dependent controls. The smoothing angle takes two steps: editSmoothingAngle only clears the
 * flag, and readSmoothingAngle must store the number before writeTo runs. Material handling is
 * delegated to shared swatch functions that work on the form's colour, material and mixed flag.
 */
#include "mesh/QxTriangleMeshPropertyForm.h"

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/materials/QxSwatchChoice.h"

#include <algorithm>
#include <charconv>
#include <cmath>

bool parseFormReal(std::string_view text, double& value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so one plus is removed by hand. It
    // skips no blanks either, so "+ 5" is refused.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Parsing must reach the end of the text: "45,5" stops at the comma and fails. The finite test
    // is needed because std::from_chars also accepts "inf" and "nan". The caller's value is
    // untouched on failure.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string formatFormReal(double value) {
    char buffer[32];
    // The cast to float selects the shortest text that reads back as the same float. An angle of
    // 0.1f widened to double would otherwise print as 0.10000000149011612 instead of 0.1.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// ---- QxMaterialSwatchForm ----------------------------------------------------

QxMaterialSwatchForm::QxMaterialSwatchForm(QxDocumentServices* document, QxMaterialByColor* colours,
                                           QxMaterialChooser* chooser)
    : document_(document), colours_(colours), chooser_(chooser) {}

void QxMaterialSwatchForm::setMaterial(QxMaterial* m, bool mixed) {
    material = m;
    colour = m != nullptr ? m->getDiffuse() : white;
    materialMixed = mixed;
}

void QxMaterialSwatchForm::chooseColour(std::uint32_t chosen) {
    takeSwatchColour(chosen, colours_, colour, material, materialMixed);
}

bool QxMaterialSwatchForm::canChooseMaterial() const {
    return canChooseSwatchMaterial(chooser_, document_);
}

int QxMaterialSwatchForm::getMaterialPosition() const {
    return swatchMaterialPosition(document_, material, materialMixed);
}

bool QxMaterialSwatchForm::chooseMaterial() {
    return chooseSwatchMaterial(chooser_, document_, colour, material, materialMixed);
}

// ---- QxTriangleMeshPropertyForm ----------------------------------------------

QxTriangleMeshPropertyForm::QxTriangleMeshPropertyForm(const QxTriangleMeshAttributeValues& values,
                                                       QxDocumentServices* document,
                                                       QxMaterialByColor* colours,
                                                       QxMaterialChooser* chooser)
    : QxMaterialSwatchForm(document, colours, chooser), smoothShading(values.smoothShading),
      drawType(values.drawType), smoothingAngle(values.smoothingAngle),
      autoDivisionForRendering(values.autoDivisionForRendering), roundInward(values.roundInward),
      infoText(values.information), smoothShadingMixed(values.smoothShadingUndetermined),
      smoothingAngleMixed(values.smoothingAngleUndetermined),
      drawTypeMixed(values.drawTypeUndetermined),
      autoDivisionMixed(values.autoDivisionForRenderingUndetermined),
      roundInwardMixed(values.roundInwardUndetermined) {
    setMaterial(values.material, values.materialUndetermined);
    // While smooth shading is mixed the three enable flags keep their default of true. Otherwise
    // the angle and auto-division follow smooth shading, but round-inward follows auto-division
    // and stays enabled while that is mixed.
    if (!smoothShadingMixed) {
        angleEnabled = smoothShading;
        autoDivisionEnabled = smoothShading;
        roundInwardEnabled = autoDivisionForRendering || autoDivisionMixed;
    }
}

// Changes only whether the angle and auto-division can be edited. Their values are kept, so
// unchecking and checking again brings back the earlier settings.
void QxTriangleMeshPropertyForm::clickSmoothShading(bool checked) {
    smoothShadingMixed = false;
    smoothShading = checked;
    angleEnabled = checked;
    autoDivisionEnabled = checked;
}

void QxTriangleMeshPropertyForm::editSmoothingAngle() {
    // From here on getSmoothingAngleText returns the stored angle instead of an empty text.
    smoothingAngleMixed = false;
}

void QxTriangleMeshPropertyForm::selectDrawType(int index) {
    // The range test comes before the flag is cleared, so an index such as -1 for "no choice"
    // leaves a mixed draw type mixed.
    if (index < 0 || index > 3)
        return;
    drawTypeMixed = false;
    drawType = index;
}

void QxTriangleMeshPropertyForm::clickAutoDivision(bool checked) {
    autoDivisionMixed = false;
    autoDivisionForRendering = checked;
    roundInwardEnabled = checked;
}

void QxTriangleMeshPropertyForm::clickRoundInward(bool checked) {
    roundInwardMixed = false;
    roundInward = checked;
}

bool QxTriangleMeshPropertyForm::readSmoothingAngle(std::string_view text) {
    double value = 0.0;
    // Both limits are allowed. The comparison is made in double before narrowing: 180.000001 is
    // refused here, although as a float it would round to 180.
    if (!parseFormReal(text, value) || value < 0.0 || value > maximumSmoothingAngle)
        return false;
    smoothingAngle = static_cast<float>(value);
    return true;
}

std::string QxTriangleMeshPropertyForm::getSmoothingAngleText() const {
    return smoothingAngleMixed ? std::string() : formatFormReal(smoothingAngle);
}

// Mixed settings are written too, with the value they started from, so a reader of the record must
// test the matching undetermined flag before using a value. A mixed draw type of 2 arrives as 2
// with drawTypeUndetermined set.
void QxTriangleMeshPropertyForm::writeTo(QxTriangleMeshAttributeValues& values) const {
    values.material = material;
    values.materialColor = colour;
    values.materialUndetermined = materialMixed;
    values.smoothShading = smoothShading;
    values.smoothShadingUndetermined = smoothShadingMixed;
    values.smoothingAngle = smoothingAngle;
    values.smoothingAngleUndetermined = smoothingAngleMixed;
    values.drawType = drawType;
    values.drawTypeUndetermined = drawTypeMixed;
    values.autoDivisionForRendering = autoDivisionForRendering;
    values.autoDivisionForRenderingUndetermined = autoDivisionMixed;
    values.roundInward = roundInward;
    values.roundInwardUndetermined = roundInwardMixed;
    values.information = infoText;
}
