#pragma once
// What the attribute dialogs of the metaball kinds share, without controls:
// colour and material, centre and angles in the user coordinate system,
// weight, the softness bar, the warp button and the OK-time warp resize, the
// varies flags computed over the selected figures, and the apply loop of
// editAttributes (drawing lock, one undo record per figure, cancel putting
// the first figure's material back).
//
// A value whose varies flag is set differs among the figures: the dialog
// shows it empty and each figure keeps its own unless the user edits it.
// Each kind derives its form, adds its own values and says how big its warp
// is and how a confirmed form changes one figure.

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxInstalledDialog.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaCommonPropertyForm.h"
#include "metaball/QxMetaWarpEditor.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMaterial;
class QxMetaElement;
class QxMetaFigure;
class QxUndoRecord;

class QxMetaKindPropertyForm : public QxMetaCommonPropertyForm {
public:
    // Values closer than this count as equal among the figures.
    static constexpr double tolerance = 5e-05;
    // Visible size = influence size x this ratio.
    static constexpr double surfaceRatio = 0.454202018947407;

    QxMetaKindPropertyForm() = default;
    QxMetaKindPropertyForm(QxMetaKindPropertyForm&&) = default;
    QxMetaKindPropertyForm& operator=(QxMetaKindPropertyForm&&) = default;
    virtual ~QxMetaKindPropertyForm() = default;

    // The OK rule: the kind's check (refuse), then the warp that will be
    // applied is resized to warpSize. An empty text accepts; otherwise the
    // message to show with the dialog left open.
    std::u16string accept();

    // Centre and angles of a figure after the edit: its own values (world
    // system, angles in degrees) with every component whose flag is clear
    // replaced by the form's, through the user coordinate system. A shown
    // value the user left as it was keeps the figure's exact value instead of
    // its 32-bit rounding.
    Qx3DPoint appliedCentre(const Qx3DPoint& worldCentre, const QxUserCoordinates& ucs) const {
        return appliedPoint(worldCentre, centre, centreVaries, ucs);
    }
    Qx3DPoint appliedAngles(const Qx3DPoint& worldDegrees, const QxUserCoordinates& ucs) const;
    // The same for any point shown in the user system.
    static Qx3DPoint appliedPoint(const Qx3DPoint& world, const float shown[3],
                                  const bool varies[3], const QxUserCoordinates& ucs);
    // Softness to store from the shown value.
    double storedSoftness() const { return double(softness) * 0.6 + 0.4; }

    // Dialog data beside the shared values.
    float angles[3] = {0.0f, 0.0f, 0.0f}; // degrees, user coordinates
    bool angleVaries[3] = {false, false, false};

protected:
    // The kind's own OK step before the warp resize: a refusal (the dialog
    // stays open) or an adjustment of the values; empty accepts.
    virtual std::u16string check() { return {}; }

    // Fills what every kind shares from the figures (at least one): material
    // and colour of the first, materialVaries, keepWarp, centreLocked,
    // figureCount and a clone of the first figure's warp.
    void fillShared(const std::vector<const QxMetaFigure*>& figures);
    // Weight, shown softness and their flags from per-figure values (the
    // first figure's shown, flags from the spread).
    void fillWeightAndSoftness(const std::vector<double>& weights,
                               const std::vector<double>& softnesses);
    // Centre and angles (world, degrees) per figure into the user system.
    void fillPlacement(const std::vector<Qx3DPoint>& worldCentres,
                       const std::vector<Qx3DPoint>& worldDegrees, const QxUserCoordinates& ucs);
    // What the kinds placed by the figure's own centre and angles fill alike:
    // fillShared, then, with figures, centre and angles from the figures'
    // copies and weight and softness from their elements. False without
    // figures.
    template <class Figure>
    bool fillPlacedKind(const std::vector<Figure*>& figures, const QxUserCoordinates& ucs);
    // What a confirmed form gives every such figure alike: weight, softness,
    // warp and colour, each unless it varies (the warp unless kept).
    template <class Figure, class Element>
    void applyElementValues(Figure& figure, Element& element) const;
};

// The value a figure takes from a shown 32-bit value: its own exact value
// when the shown one is just its rounding, otherwise the shown one.
inline double metaShownOrOwn(float shown, double own) {
    return float(own) == shown ? own : double(shown);
}

// Whether max - min of the values exceeds the form's tolerance.
bool metaValuesVary(const std::vector<double>& values);

// One value per figure.
template <class Figure, class Get>
std::vector<double> metaValuesOf(const std::vector<Figure*>& figures, Get get) {
    std::vector<double> values;
    values.reserve(figures.size());
    for (const Figure* f : figures)
        values.push_back(double(get(*f)));
    return values;
}

// The same figures as the framework type.
template <class Figure>
std::vector<const QxMetaFigure*> metaFiguresOf(const std::vector<Figure*>& figures) {
    return std::vector<const QxMetaFigure*>(figures.begin(), figures.end());
}

// The document's material of the colour for "変更...": the first whose
// diffuse colour is the colour, or a new one added to the document's list
// (defined with the ball's form).
QxMaterial* findOrCreateMaterialByColor(QxDocumentServices& document, std::uint32_t colour);

// Element colour := the packed RGB colour (bytes as floats).
void setMetaElementColour(QxMetaElement& element, std::uint32_t rgb);

// A kind's attribute dialog as the figures see it. run shows it modally on
// the filled form and returns true on OK, the form then holding the result.
template <class Form> class QxMetaKindDialog {
public:
    virtual ~QxMetaKindDialog() = default;
    virtual bool run(Form& form, QxDocumentServices& document) = 0;
};

// The apply loop shared by every kind's editAttributes. The form is filled;
// run shows the dialog. On cancel the first figure's material is put back
// when the dialog changed it, and false. On OK, under the drawing lock, each
// figure in list order is taken out of the field and suspended, gets the
// record makeRecord snapshots before the change in the compound record, is
// changed by apply, and joins the field again; then the document is marked
// modified and true. Figures without an element refuse the edit (false).
bool runMetaKindAttributeEdit(QxMetaKindPropertyForm& form,
                              const std::vector<QxMetaFigure*>& figures,
                              QxCompoundUndoRecord& record, QxDocumentServices& document,
                              const std::function<bool()>& run,
                              const std::function<QxUndoRecord*(QxMetaFigure&)>& makeRecord,
                              const std::function<void(QxMetaFigure&)>& apply);

// The attribute edit over figures of one kind: false without figures or when
// one is null or has no element; otherwise the form is filled from them and
// runMetaKindAttributeEdit runs the dialog with one Record per figure.
template <class Record, class Form, class Figure, class Dialog>
bool editMetaKindAttributes(Form& form, const std::vector<Figure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            Dialog& dialog, const QxUserCoordinates& ucs) {
    if (figures.empty() || std::any_of(figures.begin(), figures.end(), [](const Figure* f) {
            return f == nullptr || f->getElement() == nullptr;
        }))
        return false;
    form.fill(figures, ucs);
    return runMetaKindAttributeEdit(
        form, std::vector<QxMetaFigure*>(figures.begin(), figures.end()), record, document,
        [&] { return dialog.run(form, document); },
        [](QxMetaFigure& f) { return new Record(static_cast<Figure&>(f)); },
        [&](QxMetaFigure& f) { form.applyTo(static_cast<Figure&>(f), ucs); });
}

// The user coordinate system the kinds' attribute edits work in: the one the
// application installed with setMetaBallUserCoordinates (identity otherwise).
const QxUserCoordinates& getMetaKindUserCoordinates();

// A kind's editAttributes: the edit with the installed dialog of its type, in
// the installed user coordinates; false, nothing changed, without a dialog.
template <class Figure, class Dialog>
bool editWithInstalledMetaDialog(bool (*edit)(const std::vector<Figure*>&, QxCompoundUndoRecord&,
                                              QxDocumentServices&, Dialog&,
                                              const QxUserCoordinates&),
                                 const std::vector<Figure*>& figures, QxCompoundUndoRecord& record,
                                 QxDocumentServices& document) {
    Dialog* dialog = installedDialog<Dialog>();
    if (dialog == nullptr)
        return false;
    return edit(figures, record, document, *dialog, getMetaKindUserCoordinates());
}

// The figure's own angles (degrees, world system).
template <class Figure> Qx3DPoint metaFigureAngles(const Figure& f) {
    return Qx3DPoint(f.getAngleX(), f.getAngleY(), f.getAngleZ());
}

template <class Figure>
bool QxMetaKindPropertyForm::fillPlacedKind(const std::vector<Figure*>& figures,
                                            const QxUserCoordinates& ucs) {
    fillShared(metaFiguresOf(figures));
    if (figures.empty())
        return false;
    std::vector<Qx3DPoint> centres, degrees;
    for (const Figure* f : figures) {
        centres.push_back(f->getCentre());
        degrees.push_back(metaFigureAngles(*f));
    }
    fillPlacement(centres, degrees, ucs);
    fillWeightAndSoftness(
        metaValuesOf(figures, [](const Figure& f) { return f.getElement()->getWeight(); }),
        metaValuesOf(figures, [](const Figure& f) { return f.getElement()->getSoftness(); }));
    return true;
}

template <class Figure, class Element>
void QxMetaKindPropertyForm::applyElementValues(Figure& figure, Element& element) const {
    if (!weightVaries)
        element.setWeight(metaShownOrOwn(weight, element.getWeight()));
    if (!softnessVaries)
        element.setSoftness(storedSoftness());
    if (!keepWarp)
        figure.setWarp(warp ? std::make_unique<QxMetaWarp>(*warp) : nullptr);
    if (!materialVaries)
        setMetaElementColour(element, colour);
}
