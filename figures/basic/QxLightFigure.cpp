/*
 * Implements the light figure on top of its QxLight shape, and the path by which its settings are
 * edited. Position and direction live in the shape, while target is a cached sum of the two; the
 * routines here that change either one end by refreshing it. editAttributes copies the settings
 * into dialog values, runs the dialog, records the old state and writes the values back.
 * showInformation sends a single light down that path and shows a summary for other counts.
 * Attribute undo, cloning and assignment go through assignLight, which copies settings and target
 * into the shape a figure already has.
 */
#include "figures/basic/QxLightFigure.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxLightAttributeUndoRecord.h"
#include "figures/basic/QxLightDrawer.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/QxTransforms.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

// The installed pointer is not owned, so the dialog object must outlive its use here.
std::atomic<QxLightDialogs*> installedDialogs{nullptr};

constexpr std::uint32_t white = 0x00FFFFFFu;
constexpr double radiansToDegrees = 57.2957795130823;
constexpr double degreesToRadians = 0.0174532925199433;
constexpr double softnessScale = 4.5;
constexpr double maximumSoftness = 89.0;

// The index is the kind value, so the order must match QxLightKind.
constexpr std::array<std::u16string_view, 6> kindNames = {
    u"平行光源", u"スポットライト", u"点光源", u"ビーム光源", u"線光源", u"面光源",
};

// The dialog's kind names in the order they are matched on OK.
constexpr std::array<int, 6> kindMatchOrder = {0, 2, 1, 3, 4, 5};

std::u16string countText(std::size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

void setLightDialogs(QxLightDialogs* dialogs) {
    installedDialogs.store(dialogs);
}

QxLightDialogs* getLightDialogs() {
    return installedDialogs.load();
}

std::u16string getLightKindName(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kindNames.size()))
        return {};
    return std::u16string(kindNames[static_cast<std::size_t>(kind)]);
}

int findLightKind(std::u16string_view name) {
    for (std::size_t kind = 0; kind < kindNames.size(); ++kind)
        if (kindNames[kind] == name)
            return static_cast<int>(kind);
    return -1;
}

QxLightFigure::QxLightFigure() : QxModelFigure(nullptr, new QxLight(white, 1.0, {}, 0)) {
    updateTarget();
}

QxLightFigure::QxLightFigure(const Qx3DPoint& position, std::uint32_t colour, double power,
                             int kind)
    : QxModelFigure(nullptr, new QxLight(colour, power, position, kind)) {
    updateTarget();
}

// Delegating first gives the new figure a QxLight of its own; the other's settings are then copied
// into it, so the two do not share a shape.
QxLightFigure::QxLightFigure(const QxLightFigure& other) : QxLightFigure() {
    assignLight(other);
}

void QxLightFigure::assignLight(const QxLightFigure& other) {
    getLight().assign(other.getLight());
    target = other.target;
}

// Must follow a change to position or direction made through getLight(), since getTarget and the
// second control point use the cached value.
void QxLightFigure::updateTarget() {
    target = getLight().getTip();
}

void QxLightFigure::setShape(Qx3DFigure* newShape) {
    QxModelFigure::setShape(newShape);
    updateTarget();
}

void QxLightFigure::transformLight(const Qx3DTMatrix& m) {
    getLight().transform(m);
    updateTarget();
}

bool QxLightFigure::transform(const Qx3DTMatrix& m) {
    const bool result = getLight().transform(m);
    updateTarget();
    return result;
}

void QxLightFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    const QxLight& light = getLight();
    vertices.push_back(light.position);
    if (light.usesDirection())
        vertices.push_back(light.getTip());
}

Qx3DFigure* QxLightFigure::newShapeCopy() const {
    return new QxLight(getLight());
}

QxDrawer* QxLightFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxLightDrawer>(0, this);
    return drawer.get();
}

QxDrawer* QxLightFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxLightDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxLightFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    transformLight(m);
}

void QxLightFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transformLight(rotationAboutPivot(r, pivot));
}

QxUndoRecord* QxLightFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The backup is made before the position changes, so that it holds the old shape; the caller
    // receives it.
    auto* record = new QxShapeBackupRecord(this);
    QxLight& light = getLight();
    light.position = light.position.transformed(m);
    updateTarget();
    return record;
}

void QxLightFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxLight& light = getLight();
    // The points are given the addresses of the live position and target, so they depend on this
    // figure and its present shape staying alive.
    points.push_back(new QxControlPoint(0, &light.position, this, 0));
    if (light.usesDirection())
        points.push_back(new QxControlPoint(1, &target, this, 0));
}

void QxLightFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices, bool) {
    QxLight& light = getLight();
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    const std::size_t count = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < count; ++k) {
        if (indices[k] == 0) {
            // The tip is read before the position moves. From position (0,0,0), direction (1,0,0)
            // and offset (0,1,0), the tip stays (1,0,0) and the direction becomes (1,-1,0).
            const Qx3DPoint tip = light.getTip();
            light.position += offsets[k];
            light.direction = tip - light.position;
        } else {
            light.direction += offsets[k];
        }
        // Either end dragged onto the other would leave no direction to aim by.
        if (light.direction == zero)
            light.direction = Qx3DPoint(0.1, 0.1, 0.1);
    }
    updateTarget();
}

// Sets the base fields that the copy constructor leaves at their defaults. The copy points to the
// same group, but is not added to that group here.
QxModelFigure* QxLightFigure::clone() const {
    auto* copy = new QxLightFigure();
    copy->assignLight(*this);
    copy->material = material;
    copy->group = group;
    copy->visible = visible;
    copy->selected = selected;
    return copy;
}

void QxLightFigure::assign(const QxModelFigure& source) {
    // The type test is what makes the cast below valid; a figure of another type is ignored
    // without notice.
    if (&source == this || source.getType() != kFigureLight)
        return;
    assignLight(static_cast<const QxLightFigure&>(source));
}

QxLightPropertyValues QxLightFigure::makePropertyValues() const {
    const QxLight& light = getLight();
    QxLightPropertyValues v;
    v.power = static_cast<float>(light.power);
    const double position[3] = {light.position.x, light.position.y, light.position.z};
    const double direction[3] = {light.direction.x, light.direction.y, light.direction.z};
    for (int i = 0; i < 3; ++i) {
        v.position[i] = static_cast<float>(position[i]);
        v.direction[i] = static_cast<float>(direction[i]);
        v.attenuation[i] = light.attenuation[i];
    }
    v.colour = light.colour;
    v.kindName = getLightKindName(light.kind);
    v.spotExtentDegrees = static_cast<float>(light.spotExtent * radiansToDegrees);
    v.attenuationEnabled = light.attenuationEnabled ? 1 : 0;
    v.spotAttenuationEnabled = light.spotAttenuationEnabled ? 1 : 0;
    v.spotAttenuationStartRatio = light.spotAttenuationStartRatio;
    v.size = static_cast<float>(light.size);
    v.squareLight = light.squareLight ? 1 : 0;
    v.areaLightPrecision = light.areaLightPrecision;
    v.shadowing = light.shadowing ? 1 : 0;
    v.softness = static_cast<float>(light.shadowSoftness / softnessScale);
    v.placementEnabled = !(group != nullptr && group->isBoneJoint());
    return v;
}

// Writes back the whole set, not just what the user changed, so values held as float come back
// rounded: a power of 0.1 returns as the float nearest to it.
void QxLightFigure::applyPropertyValues(const QxLightPropertyValues& v) {
    QxLight& light = getLight();
    light.power = v.power;
    light.position = Qx3DPoint(v.position[0], v.position[1], v.position[2]);
    light.direction = Qx3DPoint(v.direction[0], v.direction[1], v.direction[2]);
    // A name that matches none of the six leaves the kind as it was, which covers the empty name
    // given for a kind out of range.
    for (int kind : kindMatchOrder) {
        if (v.kindName == kindNames[static_cast<std::size_t>(kind)]) {
            light.kind = kind;
            break;
        }
    }
    light.colour = v.colour;
    // A negative angle is refused by setSpotExtent and the old one stays.
    light.setSpotExtent(static_cast<double>(v.spotExtentDegrees) * degreesToRadians);
    light.attenuationEnabled = v.attenuationEnabled != 0;
    for (int i = 0; i < 3; ++i)
        light.attenuation[i] = v.attenuation[i];
    light.spotAttenuationEnabled = v.spotAttenuationEnabled != 0;
    light.size = v.size;
    light.areaLightPrecision = v.areaLightPrecision;
    light.spotAttenuationStartRatio = v.spotAttenuationStartRatio;
    // This flag and shadowing need exactly 1, unlike the attenuation flags, where any nonzero
    // value counts as on.
    light.squareLight = v.squareLight == 1;
    light.shadowing = v.shadowing == 1;
    const double softness = static_cast<double>(v.softness) * softnessScale;
    // 10 on the dialog becomes 45 degrees; 20 would be 90 and is held at 89.
    light.shadowSoftness = softness >= maximumSoftness ? maximumSoftness : std::fabs(softness);
    updateTarget();
}

QxUndoRecord* QxLightFigure::editAttributes(QxLightDialogs* dialogs, QxFigureViewServices* views) {
    QxLightPropertyValues values = makePropertyValues();
    if (dialogs == nullptr || !dialogs->runLightProperties(values))
        return nullptr;
    const QxDrawingLock lock(views);
    // The record copies the settings in its constructor, so it has to come before the write-back.
    // A cancel has returned by now, with no record and no lock.
    auto* record = new QxLightAttributeUndoRecord(this);
    applyPropertyValues(values);
    return record;
}

std::u16string QxLightFigure::makeSummaryText(const std::vector<QxLightFigure*>& figures) {
    std::array<std::size_t, 6> counts{};
    for (const QxLightFigure* f : figures) {
        const int kind = f->getLight().kind;
        // A kind outside 0..5 gets no line of its own but still counts in the total below.
        if (kind >= 0 && kind < static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(kind)];
    }
    std::u16string text = countText(figures.size()) + u"個の光源\r\n";
    // Point lights are listed before spot lights. Two parallel lights and a point light give a
    // total of 3, then a line with 2 and a line with 1.
    for (int kind : kindMatchOrder) {
        const std::size_t n = counts[static_cast<std::size_t>(kind)];
        if (n == 0)
            continue;
        text += countText(n);
        text += u"個の";
        text += kindNames[static_cast<std::size_t>(kind)];
        text += u"\r\n";
    }
    return text;
}

bool QxLightFigure::showInformation(const std::vector<QxLightFigure*>& figures,
                                    QxCompoundUndoRecord& parent, QxLightDialogs* dialogs,
                                    QxFigureViewServices* views) {
    if (figures.size() == 1) {
        QxUndoRecord* record = figures.front()->editAttributes(dialogs, views);
        if (record == nullptr)
            return false;
        parent.addRecord(record);
        return true;
    }
    // An empty list also comes here and reports 0 lights. The result is true though no record was
    // added.
    if (dialogs != nullptr)
        dialogs->showMessageList(u"複数の光源", makeSummaryText(figures));
    return true;
}
