/*
 * Keeps a metaball figure's element in step with the document's field. Changes to group and
 * material withdraw the element, alter the figure and add the element again. The inField flag
 * records membership even when suspension or a missing document means no field call is made. The
 * figure owns its warp while the element holds a plain pointer, so a replaced warp must outlive
 * the moment the element receives the new one.
 */
#include "metaball/QxMetaFigure.h"

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaElement.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <utility>

QxMetaFigure::QxMetaFigure() = default;

QxMetaFigure::~QxMetaFigure() = default;

QxDocumentServices* QxMetaFigure::getCurrentDocument() {
    return QxMaterial::getActiveDocument();
}

void QxMetaFigure::sendToField(int mode, QxDocumentServices* document) {
    QxMetaElement* element = getMetaElement();
    if (element == nullptr)
        return;
    if (document == nullptr)
        document = getCurrentDocument();
    if (document == nullptr)
        return;
    element->group = getGroup();
    document->changeMetaSurface(element, mode, nullptr, nullptr);
}

void QxMetaFigure::setGroup(QxGroupNode* node) {
    // The state is read once, so the withdraw and the later add are either both requested or both
    // skipped.
    const bool registered = isRegistered();
    withdrawIf(registered);
    QxModelFigure::setGroup(node);
    readdIf(registered);
}

QxMaterial* QxMetaFigure::setMaterial(QxMaterial* newMaterial) {
    const bool registered = isRegistered();
    withdrawIf(registered);
    QxMaterial* old = QxModelFigure::setMaterial(newMaterial);
    // The colour is copied while the element is out of the field. With a null material the element
    // keeps its previous colour.
    takeMaterialColour();
    readdIf(registered);
    return old;
}

void QxMetaFigure::takeMaterialColour() {
    QxMetaElement* element = getMetaElement();
    if (element == nullptr || material == nullptr)
        return;
    // Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
    const std::uint32_t rgb = material->getDiffuse();
    element->red = static_cast<float>(rgb & 0xffu);
    element->green = static_cast<float>((rgb >> 8) & 0xffu);
    element->blue = static_cast<float>((rgb >> 16) & 0xffu);
}

void QxMetaFigure::copyAttributes(const QxModelFigure&) {}

void QxMetaFigure::beginChange() {
    if (isDrawFigureUpdateAfterMoving())
        inChange = true;
}

void QxMetaFigure::updateShape() {}
void QxMetaFigure::beginInteractiveEdit() {}
void QxMetaFigure::endInteractiveEdit() {}

void QxMetaFigure::removeFromMetaSurface(QxDocumentServices* document) {
    // Out even when the field cannot follow (it then knows it no longer
    // matches its figures), so that nothing sends the element again.
    inField = false;
    if (!suspended)
        sendToField(0, document);
}

void QxMetaFigure::addToMetaSurface(QxDocumentServices* document) {
    // The colour has to be set before the add, since a registered element must not change in
    // place.
    takeMaterialColour();
    inField = true;
    if (!suspended)
        sendToField(1, document);
}

bool QxMetaFigure::lockSurfaceCalculation() {
    if (!inField)
        return false;
    withdrawIf(!suspended);
    // With inField clear, isRegistered is false, so setters called before the unlock make no field
    // calls of their own.
    inField = false;
    return true;
}

bool QxMetaFigure::unlockSurfaceCalculation() {
    if (inField)
        return false;
    // The warp may have been edited or replaced while unlocked.
    refreshElementWarp();
    inField = true;
    readdIf(!suspended);
    return true;
}

void QxMetaFigure::reregister(int mode) {
    if (!suspended)
        sendToField(mode);
}

void QxMetaFigure::setWarp(std::unique_ptr<QxMetaWarp> newWarp) {
    // refreshElementWarp reads the member, so the new warp must be in place first. The old one is
    // held locally because the element may point at it until that call.
    std::unique_ptr<QxMetaWarp> old = std::exchange(warp, std::move(newWarp));
    refreshElementWarp();
    old.reset();
}

void QxMetaFigure::refreshElementWarp() {
    setElementWarp(warp.get());
    retiredWarp.reset();
}

void QxMetaFigure::resizeWarp(float x, float y, float z) {
    if (!warp)
        return;
    auto resized = std::make_unique<QxMetaWarp>(*warp);
    QxMetaWarp::resize(resized, x, y, z);
    // Only the first replaced warp can still be the element's.
    if (!retiredWarp)
        retiredWarp = std::move(warp);
    // If warp A is resized to B and then to C before a refresh, A stays retired while B, which the
    // element never received, is destroyed here.
    warp = std::move(resized);
}

void QxMetaFigure::copyWarpFrom(const QxMetaFigure& other) {
    setWarp(other.warp ? std::make_unique<QxMetaWarp>(*other.warp) : nullptr);
}
