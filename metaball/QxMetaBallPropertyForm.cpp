/*
 * Carries ball attributes from the selected figures into one form, through the dialog and back
 * into each figure. editMetaBallAttributes fills the form, lets the dialog change it, then records
 * and updates the figures one at a time. The varies flags computed by fill steer applyTo: a
 * flagged value is left as the figure has it, so a mixed selection keeps its differences. The form
 * holds a visible radius, a rescaled softness and a centre in user coordinates, and applyTo
 * reverses each conversion.
 */
#include "metaball/QxMetaBallPropertyForm.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBallUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// Visible radius = influence radius × this ratio.
constexpr double surfaceRatio = 0.454202018947407;

// Not owned and not copied, so the installed system must stay alive until it is replaced or reset
// to null.
const QxUserCoordinates* installedUcs = nullptr;

// A figure in a joint that is neither a plain group nor a move-along-path
// joint, with its posing on: its position follows the pose.
bool isPosedJointMember(const QxMetaBallFigure& figure) {
    const QxGroupNode* node = figure.getGroup();
    return node != nullptr && node->isBoneJoint();
}

// Whether max - min of the values exceeds the tolerance.
template <typename Get> bool varies(const std::vector<QxMetaBallFigure*>& figures, Get get) {
    // Needs at least one figure, because the first value seeds both bounds. The whole spread
    // counts, not the steps between neighbours: radii 1.0, 1.00003 and 1.00006 spread by 6e-05 and
    // therefore vary.
    double lo = get(*figures.front());
    double hi = lo;
    for (const QxMetaBallFigure* f : figures) {
        const double v = get(*f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return hi - lo > QxMetaBallPropertyForm::tolerance;
}

void setElementColour(QxMetaBallElement& element, std::uint32_t rgb) {
    // The lowest byte is red and the channels keep the range 0 to 255: 0xFF8000 gives red 0, green
    // 128, blue 255.
    element.red = static_cast<float>(rgb & 0xffu);
    element.green = static_cast<float>((rgb >> 8) & 0xffu);
    element.blue = static_cast<float>((rgb >> 16) & 0xffu);
}

float visibleDiameter(float radius) {
    return std::fabs(2.0f * radius);
}

} // namespace

void QxMetaBallPropertyForm::fill(const std::vector<QxMetaBallFigure*>& figures,
                                  const QxUserCoordinates& ucs) {
    figureCount = int(figures.size());
    if (figures.empty())
        return;
    const QxMetaBallFigure& first = *figures.front();
    const QxMetaBallElement& element = *first.getElement();

    material = first.getMaterial();
    if (material != nullptr)
        colour = material->getDiffuse();
    const Qx3DPoint c = ucs.worldToUcs(element.getCentrePoint());
    centre[0] = float(c.x);
    centre[1] = float(c.y);
    centre[2] = float(c.z);
    // An influence radius of 10 is shown as about 4.542; applyTo divides by the same ratio to get
    // back.
    radius = float(element.getRadius() * surfaceRatio);
    weight = float(element.getWeight());
    // Maps element softness 0.4 to 1 onto 0 to 1: 0.7 becomes (0.7 - 0.4) / 0.6 = 0.5, and applyTo
    // returns 0.5 * 0.6 + 0.4 = 0.7.
    setSoftness(float((element.getSoftness() - 0.4) / 0.6));
    warp.reset();
    if (first.getWarp() != nullptr)
        warp = std::make_unique<QxMetaWarp>(*first.getWarp());

    for (int axis = 0; axis < 3; ++axis) {
        centreVaries[axis] = varies(figures, [&](const QxMetaBallFigure& f) {
            const Qx3DPoint p = ucs.worldToUcs(f.getElement()->getCentrePoint());
            return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        });
    }
    radiusVaries =
        varies(figures, [](const QxMetaBallFigure& f) { return f.getElement()->getRadius(); });
    softnessVaries =
        varies(figures, [](const QxMetaBallFigure& f) { return f.getElement()->getSoftness(); });
    weightVaries =
        varies(figures, [](const QxMetaBallFigure& f) { return f.getElement()->getWeight(); });
    materialVaries = std::any_of(figures.begin(), figures.end(), [&](const QxMetaBallFigure* f) {
        return f->getMaterial() != first.getMaterial();
    });
    // The form's warp comes from the first figure alone. While this flag is set applyTo skips the
    // warp, so the other figures of a selection do not receive that copy.
    keepWarp = figures.size() > 1;
    centreLocked = std::any_of(figures.begin(), figures.end(),
                               [](const QxMetaBallFigure* f) { return isPosedJointMember(*f); });
}

void QxMetaBallPropertyForm::warpSize(float& x, float& y, float& z) const {
    x = y = z = visibleDiameter(radius);
}

std::u16string QxMetaBallPropertyForm::accept() {
    // Also refuses a radius that is not a number.
    if (!radiusVaries && !(radius >= tolerance))
        return u"半径は0より大きな値を入力してください。";
    if (warp) {
        const float size = visibleDiameter(radius);
        QxMetaWarp::resize(warp, size, size, size);
    }
    return {};
}

void QxMetaBallPropertyForm::applyTo(QxMetaBallFigure& figure, const QxUserCoordinates& ucs) const {
    QxMetaBallElement& element = *figure.getElement();
    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    // Starts from this figure's own centre, so an axis that varies goes through the conversion and
    // back with its own value. The replacement must happen in user coordinates, since one user
    // axis may mix several world axes.
    Qx3DPoint c = ucs.worldToUcs(element.getCentrePoint());
    if (!centreVaries[0])
        c.x = centre[0];
    if (!centreVaries[1])
        c.y = centre[1];
    if (!centreVaries[2])
        c.z = centre[2];
    figure.setCentre(ucs.ucsToWorld(c));

    if (!radiusVaries)
        figure.setRadius(radius / surfaceRatio);
    if (!weightVaries) {
        element.setWeight(weight);
        element.updateSimpleFlag();
    }
    if (!softnessVaries) {
        element.setSoftness(softness * 0.6 + 0.4);
        element.updateSimpleFlag();
    }
    // Comes after setRadius, which resizes the warp the figure holds at that moment. Each figure
    // gets its own clone, and a form without a warp removes the figure's.
    if (!keepWarp)
        figure.setWarp(warp ? std::make_unique<QxMetaWarp>(*warp) : nullptr);
    if (!materialVaries)
        setElementColour(element, colour);
}

void setMetaBallUserCoordinates(const QxUserCoordinates* ucs) {
    installedUcs = ucs;
}

const QxUserCoordinates& getMetaBallUserCoordinates() {
    // Static, so the returned reference stays valid after the call when nothing is installed.
    static const QxUserCoordinates identity;
    return installedUcs != nullptr ? *installedUcs : identity;
}

bool editMetaBallAttributes(const std::vector<QxMetaBallFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaBallPropertyDialog& dialog, const QxUserCoordinates& ucs) {
    if (figures.empty())
        return false;
    // The whole list is checked before the dialog opens, because fill and applyTo dereference each
    // figure's element without testing it.
    for (const QxMetaBallFigure* f : figures) {
        if (f == nullptr || f->getElement() == nullptr)
            return false;
    }
    QxMetaBallFigure& first = *figures.front();
    QxMaterial* firstMaterial = first.getMaterial();

    QxMetaBallPropertyForm form;
    form.fill(figures, ucs);
    if (!dialog.run(form, document)) {
        // The dialog may have shown a material on the first figure.
        if (first.getMaterial() != firstMaterial)
            first.setMaterial(firstMaterial);
        return false;
    }

    QxDrawingLock lock(document.getViewManager());
    for (QxMetaBallFigure* f : figures) {
        // The element leaves the field before its values change and is added again once they are
        // final. The undo record has to be made before applyTo, otherwise it would capture the new
        // values.
        if (f->isInField())
            f->reregister(0);
        f->setSuspended(true);
        record.addRecord(new QxMetaBallUndoRecord(*f));
        form.applyTo(*f, ucs);
        f->setSuspended(false);
        if (f->isInField())
            f->reregister(1);
    }
    return true;
}

QxMaterial* findOrCreateMaterialByColor(QxDocumentServices& document, std::uint32_t colour) {
    // Held by reference so that push_back extends the document's own list. The change is reported
    // only when a material was really added, not when an existing one is found.
    std::vector<QxMaterial*>& materials = document.getMaterialList();
    for (QxMaterial* m : materials) {
        if (m != nullptr && m->getDiffuse() == colour)
            return m;
    }
    auto* created = new QxMaterial();
    created->setDiffuse(colour);
    materials.push_back(created);
    document.setMaterialsChanged();
    return created;
}
