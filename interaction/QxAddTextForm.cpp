/*
 * Keeps the values of a text being placed and writes them into the document's last figure, which
 * serves as the current text. A click or the add command creates that figure when noCurrentText is
 * set; otherwise clicks and edits rewrite it through updateCurrentText. Origin and tilt are held
 * in user coordinates and degrees, and are converted to world coordinates and radians when written
 * to the shape. The constructor and destructor bracket the run with the undo floor and carry the
 * choices over to the next run.
 */
#include "interaction/QxAddTextForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxTextPlacement.h"

#include <algorithm>
#include <numbers>
#include <optional>

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// Choices shared by successive forms. Height, origin, tilt and material are left out, so they do
// not carry over this way.
struct Remembered {
    bool collapsed = true;
    std::u16string text;
    std::optional<QxFontRecord> font; // made on first use
    int horizontalAlign = 0;
    int verticalAlign = 0;
    bool tiltAlongNormal = true;
};

Remembered& remembered() {
    static Remembered values;
    return values;
}

void setFloats(float v[3], const Qx3DPoint& p) {
    v[0] = static_cast<float>(p.x);
    v[1] = static_cast<float>(p.y);
    v[2] = static_cast<float>(p.z);
}

} // namespace

QxFontRecord QxAddTextForm::initialFont() {
    QxFontRecord record = makeDefaultFontRecord();
    record.height = 10 * kUiTextHeight;
    return record;
}

// Also empties the optional font, so the next form builds the initial font again.
void QxAddTextForm::resetRemembered() { remembered() = {}; }

QxAddTextForm::QxAddTextForm(CMy3DViewDoc& document) : document_(document) {
    Remembered& r = remembered();
    if (!r.font) {
        r.font = initialFont();
    }
    collapsed = r.collapsed;
    text = r.text;
    font = *r.font;
    horizontalAlign = r.horizontalAlign;
    verticalAlign = r.verticalAlign;
    tiltAlongNormal = r.tiltAlongNormal;
    material = document.getCurrentMaterial();
    // Baseline for afterUndoOrRedo, which compares the later figure count with it to tell whether
    // this run has a text left.
    figureCountAtStart = static_cast<int>(document.getFigureList().size());
    document.undoHistory().setUndoFloor();
}

QxAddTextForm::~QxAddTextForm() {
    // The values follow the member order of Remembered; the two adjacent alignment integers could
    // be swapped without a compile error.
    remembered() = {collapsed, text, font, horizontalAlign, verticalAlign, tiltAlongNormal};
    document_.undoHistory().clearUndoFloor();
}

void QxAddTextForm::showValues() {
    if (window) {
        window->showFormValues();
    }
}

void QxAddTextForm::startAtCursor(const double centre[3], const double anglesDegrees[3],
                                  const double sizes[3]) {
    setFloats(origin, textOriginAtCursor(Qx3DPoint::fromArray(centre), anglesDegrees, sizes[0],
                                         sizes[1]));
    for (int i = 0; i < 3; ++i) {
        tilt[i] = static_cast<float>(anglesDegrees[i]);
    }
    height = static_cast<float>(sizes[1]);
}

void QxAddTextForm::placeAt(const Qx3DPoint& point, const Qx3DPoint& normalAtPoint,
                            int viewType) {
    setFloats(origin, document_.worldToUcs(point));
    if (tiltAlongNormal) {
        // The normal gives a tilt in radians, which is turned into degrees because tilt is kept
        // the way the user reads it; pi/2 is stored as 90.
        setFloats(tilt, document_.worldToUcsAngles(textTiltAlongNormal(normalAtPoint)) *
                            (1.0 / radiansPerDegree));
    } else {
        // Starts from the present tilt, which stays as it is when the view type yields no tilt of
        // its own.
        double byView[3] = {tilt[0], tilt[1], tilt[2]};
        if (textTiltForViewType(viewType, byView)) {
            setFloats(tilt, Qx3DPoint::fromArray(byView));
        }
    }
    showValues();
    if (noCurrentText) {
        createText();
    } else {
        updateCurrentText();
    }
}

// Adds a bare figure first and lets updateCurrentText fill it, so creation and later edits share
// one path. With an empty text nothing is added and noCurrentText stays set.
void QxAddTextForm::createText() {
    if (text.empty()) {
        return;
    }
    document_.undoHistory().enableUndoHistory(true);
    noCurrentText = false;
    auto* figure = new QxTextFigure;
    figure->setMaterial(material);
    figure->setShape(new QxTextShape);
    auto* record = new QxFigureListUndoRecord(&document_);
    document_.lockDrawing();
    document_.addFigure(figure);
    // The figure was appended, so its index is the new size minus one; this has to be read after
    // addFigure.
    record->recordAddedFigure(static_cast<int>(document_.getFigureList().size()) - 1);
    document_.addUndoRecord(record);
    document_.unlockDrawingAndRedraw();
    updateCurrentText();
}

// Rewrites all values of the current text, whichever one changed. It adds no undo record of its
// own, so moves and restyles do not become separate steps from the creation.
void QxAddTextForm::updateCurrentText() {
    const Qx3DPoint worldAngles = document_.ucsToWorldAngles(
        Qx3DPoint(tilt[0], tilt[1], tilt[2]) * radiansPerDegree);
    auto& figures = document_.getFigureList();
    // The type check must come before the cast below, since the last figure may be of another kind
    // or the list may be empty.
    if (figures.empty() || figures.back()->getType() != kFigureText) {
        return;
    }
    auto* figure = static_cast<QxTextFigure*>(figures.back());
    document_.lockDrawing();
    figure->setMaterial(material);
    auto* shape = static_cast<QxTextShape*>(figure->getShape());
    shape->text = text;
    shape->updateSize();
    shape->font = font;
    shape->updateSize();
    shape->setOrigin(document_.ucsToWorld(Qx3DPoint(origin[0], origin[1], origin[2])));
    shape->angles[0] = worldAngles.x;
    shape->angles[1] = worldAngles.y;
    shape->angles[2] = worldAngles.z;
    shape->updateTransform();
    shape->setHeight(height);
    shape->horizontalAlign = static_cast<std::uint8_t>(horizontalAlign);
    shape->verticalAlign = static_cast<std::uint8_t>(verticalAlign);
    figure->renderTextBitmap();
    document_.setTexturesChanged();
    document_.setModified();
    document_.setSceneChanged();
    document_.unlockDrawingAndRedraw();
}

// A text created here stays current, so edits and clicks still change it; the next call writes the
// fields a last time and releases it.
void QxAddTextForm::addAndNext() {
    if (noCurrentText) {
        createText();
    } else {
        updateCurrentText();
        noCurrentText = true;
    }
}

void QxAddTextForm::fieldsChanged() {
    if (!noCurrentText) {
        updateCurrentText();
    }
}

void QxAddTextForm::setFont(const QxFontRecord& chosen) {
    font = chosen;
    fieldsChanged();
}

void QxAddTextForm::setMaterial(QxMaterial* chosen) {
    material = chosen;
    showValues();
    fieldsChanged();
}

void QxAddTextForm::setColour(std::uint32_t colour) {
    setMaterial(document_.getMaterialByColor(colour));
}

void QxAddTextForm::recheckMaterial() {
    const auto& list = document_.getMaterialList();
    // The pointer is only compared, not followed, as the material may have left the list. The
    // first material replaces it; with an empty list the old pointer is kept.
    if (!list.empty() && std::find(list.begin(), list.end(), material) == list.end()) {
        material = list.front();
    }
    showValues();
}

void QxAddTextForm::afterUndoOrRedo() {
    // With 5 figures at the start, undoing back to 5 means the next click creates a text. At 6 the
    // last figure counts as current, even if it had been fixed before.
    noCurrentText = static_cast<int>(document_.getFigureList().size()) == figureCountAtStart;
    showValues();
}

void QxAddTextForm::close() {
    if (endOperation) {
        endOperation();
    }
}
