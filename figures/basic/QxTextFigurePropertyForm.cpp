/*
 * Merges the attributes of the selected text figures into one set of editable values and checks
 * them before use. The constructor takes the first figure's text, font, alignments and material as
 * the reference, and a figure that deviates raises the matching differs flag. Numbers are gathered
 * as a smallest and a largest value and settled after the loop. Later actions on text, font and
 * alignment overwrite the value and clear its flag. On OK, readValue parses the numeric edits and
 * checkOk tests the sizes; the figures themselves are only read here.
 */
#include "figures/basic/QxTextFigurePropertyForm.h"

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/materials/QxSwatchChoice.h"
#include "figures/basic/QxTextFigure.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

QxTextFigurePropertyForm::QxTextFigurePropertyForm(const std::vector<QxTextFigure*>& figures,
                                                   const QxUserCoordinates* ucs,
                                                   QxDocumentServices* document,
                                                   QxMaterialByColor* colours,
                                                   QxMaterialChooser* chooser)
    : document_(document), colours_(colours), chooser_(chooser) {
    // Without a first shape the form keeps its defaults: both sizes stay 0, which checkOk refuses.
    if (figures.empty() || figures.front()->getTextShape() == nullptr)
        return;
    const QxTextShape* first = figures.front()->getTextShape();
    text = first->text;
    font = first->font;
    horizontalAlign = first->horizontalAlign;
    verticalAlign = first->verticalAlign;
    material = figures.front()->getMaterial();

    const QxUserCoordinates identity;
    const QxUserCoordinates& system = ucs != nullptr ? *ucs : identity;
    float largest[FieldCount], smallest[FieldCount];
    // The range starts inverted, so that the first figure's numbers replace both ends.
    std::fill(std::begin(largest), std::end(largest), -9999999999.0f);
    std::fill(std::begin(smallest), std::end(smallest), 9999999999.0f);
    for (const QxTextFigure* figure : figures) {
        const QxTextShape* s = figure->getTextShape();
        if (s == nullptr)
            continue;
        // The flags are or-ed, so one deviating figure keeps them raised whatever the later ones
        // hold.
        materialDiffers |= figure->getMaterial() != material;
        fontDiffers |= !isSameFontRecord(s->font, font);
        textDiffers |= s->text != text;
        horizontalAlignDiffers |= s->horizontalAlign != horizontalAlign;
        verticalAlignDiffers |= s->verticalAlign != verticalAlign;
        const Qx3DPoint o = system.worldToUcs(s->origin);
        // Angles are converted to the user system in radians and only then divided into degrees:
        // pi / 2 becomes 90.
        const Qx3DPoint a =
            system.worldToUcsAngles(Qx3DPoint(s->angles[0], s->angles[1], s->angles[2]));
        const double v[FieldCount] = {o.x,
                                      o.y,
                                      o.z,
                                      a.x / degreesToRadians,
                                      a.y / degreesToRadians,
                                      a.z / degreesToRadians,
                                      s->width,
                                      s->height};
        for (int f = 0; f < FieldCount; ++f) {
            largest[f] = std::max(largest[f], static_cast<float>(v[f]));
            smallest[f] = std::min(smallest[f], static_cast<float>(v[f]));
        }
    }
    for (int f = 0; f < FieldCount; ++f) {
        // Widths 10 and 20 give the middle 15 and differ; 10 and 10.00004 are closer than
        // agreement and count as equal.
        values[f] = (static_cast<double>(largest[f]) + smallest[f]) / 2.0;
        differs[f] = static_cast<double>(largest[f]) - smallest[f] > agreement;
    }
}

std::string QxTextFigurePropertyForm::getValueText(Field f) const {
    if (differs[f])
        return {};
    // The angles, width and height are single precision in the dialog.
    const double v = f >= AngleX ? static_cast<double>(static_cast<float>(values[f])) : values[f];
    char buffer[64];
    // Independent of the locale, so the decimal sign is a point: 1234567 becomes 1.23457e+06. Six
    // digits fit the buffer easily, so the error code needs no check.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

bool QxTextFigurePropertyForm::readValue(Field f, std::string_view textValue) {
    while (!textValue.empty() && textValue.front() == ' ')
        textValue.remove_prefix(1);
    while (!textValue.empty() && textValue.back() == ' ')
        textValue.remove_suffix(1);
    // std::from_chars does not take a leading plus sign.
    if (!textValue.empty() && textValue.front() == '+')
        textValue.remove_prefix(1);
    double v = 0.0;
    const auto result = std::from_chars(textValue.data(), textValue.data() + textValue.size(), v);
    // The whole text must be used up: "12mm" stops at the m and is refused. A refused edit leaves
    // values[f] as it was.
    if (textValue.empty() || result.ec != std::errc() ||
        result.ptr != textValue.data() + textValue.size())
        return false;
    // Zero still passes here and is caught by checkOk.
    if ((f == Width || f == Height) && v < 0.0)
        return false;
    values[f] = f >= AngleX ? static_cast<double>(static_cast<float>(v)) : v;
    return true;
}

void QxTextFigurePropertyForm::editText(const std::u16string& newText) {
    text = newText;
    textDiffers = false;
}

void QxTextFigurePropertyForm::selectHorizontalAlign(int index) {
    // An index of -1, as a list without a selection gives, becomes 0.
    horizontalAlign = std::clamp(index, 0, 2);
    horizontalAlignDiffers = false;
}

void QxTextFigurePropertyForm::selectVerticalAlign(int index) {
    verticalAlign = std::clamp(index, 0, 2);
    verticalAlignDiffers = false;
}

void QxTextFigurePropertyForm::clickAutoWidth(bool checked) {
    autoWidth = checked;
    // Clearing the width box while the height box is already clear ticks the height box again.
    if (!autoWidth && !autoHeight)
        autoHeight = true;
}

void QxTextFigurePropertyForm::clickAutoHeight(bool checked) {
    autoHeight = checked;
    if (!autoWidth && !autoHeight)
        autoWidth = true;
}

void QxTextFigurePropertyForm::chooseColour(std::uint32_t chosen) {
    takeSwatchColour(chosen, colours_, colour, material, materialDiffers);
}

bool QxTextFigurePropertyForm::canChooseMaterial() const {
    return canChooseSwatchMaterial(chooser_, document_);
}

bool QxTextFigurePropertyForm::chooseMaterial() {
    return chooseSwatchMaterial(chooser_, document_, colour, material, materialDiffers);
}

void QxTextFigurePropertyForm::chooseFont(const QxFontRecord& chosen) {
    font = chosen;
    // Works on the form's own copy; the caller's record stays unchanged.
    sanitizeFontRecord(font);
    fontDiffers = false;
}

bool QxTextFigurePropertyForm::checkOk(std::u16string& message) const {
    // Compared in the dialog's single precision, so that 1e-6 itself passes.
    const float least = static_cast<float>(minimumSize);
    // readValue stores 1e-6 as the nearest float, about 9.99999997e-07, which a comparison in
    // double precision would refuse.
    if (static_cast<float>(values[Width]) < least || static_cast<float>(values[Height]) < least) {
        message = u"幅や高さは、0より大きな値を指定して下さい。";
        return false;
    }
    message.clear();
    return true;
}
