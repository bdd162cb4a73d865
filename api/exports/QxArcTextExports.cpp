// The arc and text families. Angles cross the interface in degrees; the text
// font crosses it as a km_font_record, the layout of QxFontRecord.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxFigureServices.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxArc.h"
#include "geometry/QxTransforms.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kmApiExport;

// The two font records are copied into each other with memcpy in km_text_getFont and
// km_text_setFont, so their size and the offsets of these members have to agree. A change to one
// struct that moves a checked member or alters the size stops the build here instead of scrambling
// fonts at run time.
static_assert(sizeof(km_font_record) == sizeof(QxFontRecord));
static_assert(offsetof(km_font_record, weight) == offsetof(QxFontRecord, weight));
static_assert(offsetof(km_font_record, italic) == offsetof(QxFontRecord, italic));
static_assert(offsetof(km_font_record, pitchAndFamily) == offsetof(QxFontRecord, pitchAndFamily));
static_assert(offsetof(km_font_record, faceName) == offsetof(QxFontRecord, faceName));

namespace {

// Multiplies degrees on the way in: 180 becomes about 3.14159. The shapes hold radians, so each
// angle setter applies this factor once and each angle getter applies its counterpart below. A
// value read back may differ from the one set in its last digits.
constexpr double arcTextDegreesToRadians = 0.0174532925199433;
constexpr double arcTextRadiansToDegrees = 57.2957795130823;

// Resolves a handle to an arc figure that also has its arc shape, so callers can use getArc()
// without another null check. On failure the result is null and `registered` is left as it was,
// which is why callers start it at false.
QxArcFigure* arcFigureOf(const QxApiContext& context, km_handle value, bool* registered = nullptr) {
    QxFigureHandle* handle = nullptr;
    auto* figure = figureOfType<QxArcFigure>(context, value, kFigureArc, &handle);
    if (figure == nullptr || figure->getArc() == nullptr)
        return nullptr;
    // The handle is read after the figure test has passed; figureOfType fills it in during the
    // lookup, and until then it may still be null.
    if (registered != nullptr)
        *registered = handle->registeredInDB;
    return figure;
}

// The text counterpart of arcFigureOf: a non-null result guarantees a text shape, and `registered`
// is written on success alone.
QxTextFigure* textFigureOf(const QxApiContext& context, km_handle value,
                           bool* registered = nullptr) {
    QxFigureHandle* handle = nullptr;
    auto* figure = figureOfType<QxTextFigure>(context, value, kFigureText, &handle);
    if (figure == nullptr || figure->getTextShape() == nullptr)
        return nullptr;
    if (registered != nullptr)
        *registered = handle->registeredInDB;
    return figure;
}

// Writes all three coordinates or none. One null output pointer drops the whole result, so a
// caller cannot receive part of a point.
void arcTextWrite(const Qx3DPoint& p, double* x, double* y, double* z) {
    if (x == nullptr || y == nullptr || z == nullptr)
        return;
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

// A figure that is not registered in the document is no part of the scene, so changing it leaves
// the scene's changed state alone.
void arcTextMarkChanged(QxApiContext& context, bool registered) {
    if (registered)
        context.document().setSceneChanged();
}

// Changes the arc's shape under the drawing lock; false from the change is
// passed on.
template <class Change> km_bool arcChange(QxApiContext& context, km_handle value, Change&& change) {
    // Stays false unless the lookup succeeds, and then says whether the scene has to be marked
    // after the change.
    bool registered = false;
    QxArcFigure* figure = arcFigureOf(context, value, &registered);
    if (figure == nullptr)
        return 0;
    {
        // The inner block limits the lock to the change itself; it is released before the scene is
        // marked. A refused change returns from inside the block, so the lock is released there
        // too and the scene stays unmarked.
        const QxDrawingLock drawing(context.viewManager());
        if (!change(*figure->getArc()))
            return 0;
    }
    arcTextMarkChanged(context, registered);
    return 1;
}

// Changes the text's shape under the drawing lock; `rerender` makes the text
// bitmap again (the string or the font changed).
template <class Change>
km_bool textChange(QxApiContext& context, km_handle value, bool markChanged, bool rerender,
                   Change&& change) {
    bool registered = false;
    QxTextFigure* figure = textFigureOf(context, value, &registered);
    if (figure == nullptr)
        return 0;
    {
        // The change and the new bitmap share one lock, so drawing that takes this lock cannot run
        // between them and pair the new text with the old bitmap.
        const QxDrawingLock drawing(context.viewManager());
        change(*figure->getTextShape());
        // Has to follow the change, because the bitmap is made from the string and font that the
        // change has just stored.
        if (rerender)
            figure->renderTextBitmap();
    }
    // Callers choose whether this edit counts as a scene change; even when it does, an
    // unregistered text marks nothing.
    if (markChanged)
        arcTextMarkChanged(context, registered);
    return 1;
}

// The face name ends within its 32 units.
bool textFaceNameTerminated(const km_font_record& font) {
    // Looks at no unit beyond the array, so a name that fills all 32 units without a zero is
    // reported as unterminated rather than read past its end.
    for (char16_t unit : font.faceName)
        if (unit == 0)
            return true;
    return false;
}

} // namespace

// ---- arc ----

KM_API void km_arc_getCenter(km_handle arc, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxArcFigure* figure = arcFigureOf(context, arc))
            arcTextWrite(figure->getArc()->getCentre(), x, y, z);
    });
}

KM_API void km_arc_setCenter(km_handle arc, double x, double y, double z) noexcept {
    // Non-finite coordinates are turned away before the context is entered, so NaN or infinity
    // never reaches the shape through this call.
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        // The result of arcChange is dropped: the export returns void, so a caller is not told
        // when the handle is not an arc.
        arcChange(context, arc, [&](QxArc& shape) {
            shape.setCentre(Qx3DPoint(x, y, z));
            return true;
        });
    });
}

// The geometric radius, taken from the arc shape. km_arc_getRadius reads a different value, the
// figure's renderRadius. The result 0 can mean a zero radius or a handle that is not an arc.
KM_API double km_arc_getArcRadius(km_handle arc) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxArcFigure* figure = arcFigureOf(context, arc);
        return figure != nullptr ? figure->getArc()->getRadius() : 0.0;
    });
}

KM_API km_bool km_arc_setArcRadius(km_handle arc, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(radius >= 0.0))
            return 0;
        return arcChange(context, arc, [&](QxArc& shape) {
            // The radius is not set on its own: it is the length of the start vector. The vector
            // is rescaled and keeps its direction, so a start vector of (3, 4, 0) with radius 10
            // becomes (6, 8, 0).
            Qx3DPoint direction = shape.getStartVector();
            // A zero start direction cannot be given a length: refused rather
            // than reported as done.
            if (!direction.setLength(radius))
                return radius == 0.0;
            shape.setStartVector(direction);
            return true;
        });
    });
}

KM_API void km_arc_getNormal(km_handle arc, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxArcFigure* figure = arcFigureOf(context, arc))
            arcTextWrite(figure->getArc()->getNormal(), x, y, z);
    });
}

KM_API km_bool km_arc_setNormal(km_handle arc, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const Qx3DPoint normal(x, y, z);
        // Refuses a normal too short to give a dependable direction: (0, 0, 1e-10) fails, while
        // (0, 0, 0.5) passes. Unit length is not required, since km_arc_getEndPosition normalizes
        // the axis itself.
        if (!(normal.length() >= 1e-9))
            return 0;
        return arcChange(context, arc, [&](QxArc& shape) {
            shape.setNormal(normal);
            return true;
        });
    });
}

KM_API void km_arc_getStartDirection(km_handle arc, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxArcFigure* figure = arcFigureOf(context, arc))
            arcTextWrite(figure->getArc()->getStartVector(), x, y, z);
    });
}

KM_API km_bool km_arc_setStartDirection(km_handle arc, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // The vector carries both the direction and the radius, so its length matters: passing (2,
        // 0, 0) also asks for a radius of 2. Lengths below 1e-9 are refused because they leave no
        // usable direction.
        const Qx3DPoint direction(x, y, z);
        if (!(direction.length() >= 1e-9))
            return 0;
        return arcChange(context, arc, [&](QxArc& shape) {
            shape.setStartVector(direction);
            return true;
        });
    });
}

KM_API void km_arc_getStartPosition(km_handle arc, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        // The start vector is relative to the centre, so the position is their sum.
        if (QxArcFigure* figure = arcFigureOf(context, arc))
            arcTextWrite(figure->getArc()->getCentre() + figure->getArc()->getStartVector(), x, y,
                         z);
    });
}

KM_API void km_arc_getEndPosition(km_handle arc, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxArcFigure* figure = arcFigureOf(context, arc);
        if (figure == nullptr)
            return;
        const QxArc& shape = *figure->getArc();
        // About the unit normal, so that a short normal still turns the arc;
        // a zero normal turns nothing and leaves the centre.
        const Qx3DPoint axis = shape.getNormal().normalized();
        // Every entry is cleared first, so the matrix has known contents before
        // makeAxisRotationMatrix fills it.
        Qx3DTMatrix rotation;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                rotation(i, j) = 0.0;
        // The end begins at the centre and gains the turned start vector. With centre (10, 0, 0),
        // start vector (5, 0, 0), normal (0, 0, 1) and an angle of 180 degrees, the vector turns
        // to (-5, 0, 0) and the end is (5, 0, 0).
        Qx3DPoint end = shape.getCentre();
        if (makeAxisRotationMatrix(rotation, shape.getAngle(), axis)) {
            const Qx3DPoint& start = shape.getStartVector();
            // The start vector is turned before the centre is added, so the rotation runs about
            // the arc's own centre and not about the world origin.
            const double point[4] = {start.x, start.y, start.z, 1.0};
            const std::array<double, 4> turned = transformHomogeneousPoint(rotation, point);
            end = end + Qx3DPoint(turned[0], turned[1], turned[2]);
        }
        arcTextWrite(end, x, y, z);
    });
}

KM_API double km_arc_getAngle(km_handle arc) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxArcFigure* figure = arcFigureOf(context, arc);
        return figure != nullptr ? figure->getArc()->getAngle() * arcTextRadiansToDegrees : 0.0;
    });
}

KM_API km_bool km_arc_setAngle(km_handle arc, double angle) noexcept {
    if (!allFinite(angle))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // An angle of zero is refused, so the call cannot collapse an arc to a single point.
        // Negative angles and angles beyond 360 degrees pass through unreduced.
        if (angle == 0.0 || angle != angle)
            return 0;
        bool registered = false;
        QxArcFigure* figure = arcFigureOf(context, arc, &registered);
        if (figure == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        figure->getArc()->setAngle(angle * arcTextDegreesToRadians);
        return 1;
    });
}

KM_API double km_arc_getRadius(km_handle arc) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxArcFigure* figure = arcFigureOf(context, arc);
        // Held as a float on the figure and apart from the arc's shape, so changing it does not
        // move the start or end position.
        return figure != nullptr ? static_cast<double>(figure->renderRadius) : 0.0;
    });
}

KM_API km_bool km_arc_setRadius(km_handle arc, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Zero is accepted here, unlike the radius of points and line segments, which has to be
        // positive.
        if (!(radius >= 0.0))
            return 0;
        QxArcFigure* figure = arcFigureOf(context, arc);
        if (figure == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Stored in single precision, so a value such as 0.1 reads back as roughly 0.100000001.
        figure->renderRadius = static_cast<float>(radius);
        return 1;
    });
}

// ---- text ----

KM_API void km_text_getOrigin(km_handle text, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxTextFigure* figure = textFigureOf(context, text))
            arcTextWrite(figure->getTextShape()->origin, x, y, z);
    });
}

KM_API void km_text_setOrigin(km_handle text, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        // Moving the text leaves its bitmap as it is, since neither the string nor the font
        // changes; the move does count as a scene change.
        textChange(context, text, true, false,
                   [&](QxTextShape& shape) { shape.setOrigin(Qx3DPoint(x, y, z)); });
    });
}

KM_API void km_text_getAlign(km_handle text, int32_t* horizontal, int32_t* vertical) noexcept {
    runVoid([&](QxApiContext& context) {
        QxTextFigure* figure = textFigureOf(context, text);
        // Both outputs are required; with either one null, neither is written.
        if (figure == nullptr || horizontal == nullptr || vertical == nullptr)
            return;
        *horizontal = figure->getTextShape()->horizontalAlign;
        *vertical = figure->getTextShape()->verticalAlign;
    });
}

KM_API km_bool km_text_setAlign(km_handle text, int32_t horizontal, int32_t vertical) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // The unsigned cast tests both bounds at once: -1 becomes 4294967295 and fails like 3
        // does. What remains is 0 to 2, which fits the one-byte fields below.
        if (static_cast<uint32_t>(horizontal) > 2 || static_cast<uint32_t>(vertical) > 2)
            return 0;
        return textChange(context, text, true, false, [&](QxTextShape& shape) {
            shape.horizontalAlign = static_cast<std::uint8_t>(horizontal);
            shape.verticalAlign = static_cast<std::uint8_t>(vertical);
        });
    });
}

KM_API double km_text_getWidth(km_handle text) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxTextFigure* figure = textFigureOf(context, text);
        return figure != nullptr ? figure->getTextShape()->width : 0.0;
    });
}

KM_API km_bool km_text_setWidth(km_handle text, double width) noexcept {
    if (!allFinite(width))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Zero and negative widths are refused and the text keeps its old width.
        if (!(width > 0.0))
            return 0;
        return textChange(context, text, true, false,
                          [&](QxTextShape& shape) { shape.setWidth(width); });
    });
}

KM_API double km_text_getHeight(km_handle text) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxTextFigure* figure = textFigureOf(context, text);
        return figure != nullptr ? figure->getTextShape()->height : 0.0;
    });
}

KM_API km_bool km_text_setHeight(km_handle text, double height) noexcept {
    if (!allFinite(height))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(height > 0.0))
            return 0;
        return textChange(context, text, true, false,
                          [&](QxTextShape& shape) { shape.setHeight(height); });
    });
}

KM_API km_bool km_text_setSize(km_handle text, double width, double height) noexcept {
    if (!allFinite(width, height))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Both sizes are checked before either is applied, so a bad height cannot leave a new
        // width behind.
        if (!(width > 0.0) || !(height > 0.0))
            return 0;
        return textChange(context, text, true, false,
                          [&](QxTextShape& shape) { shape.setSize(width, height); });
    });
}

KM_API const char16_t* km_text_getString(km_handle text) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        QxTextFigure* figure = textFigureOf(context, text);
        // Returns a pointer into the shape's own string, not a copy. The caller must not free it,
        // and it must not be used after the string is changed or the figure is gone.
        return figure != nullptr ? figure->getTextShape()->text.c_str() : nullptr;
    });
}

KM_API km_bool km_text_setString(km_handle text, const char16_t* string) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (string == nullptr)
            return 0;
        // Copied before the shape is touched, so a caller may pass back the pointer it got from
        // km_text_getString. An empty string is accepted; null is not.
        const std::u16string value(string);
        return textChange(context, text, true, true, [&](QxTextShape& shape) {
            shape.text = value;
            // The size depends on the string, so it is brought up to date after the assignment and
            // before textChange renders the bitmap.
            shape.updateSize();
        });
    });
}

KM_API void km_text_getAngle(km_handle text, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxTextFigure* figure = textFigureOf(context, text);
        if (figure == nullptr)
            return;
        // Points at the shape's three stored angles in radians; the conversion works on
        // temporaries and leaves the stored values alone.
        const double* angles = figure->getTextShape()->angles;
        arcTextWrite(Qx3DPoint(angles[0] * arcTextRadiansToDegrees,
                               angles[1] * arcTextRadiansToDegrees,
                               angles[2] * arcTextRadiansToDegrees),
                     x, y, z);
    });
}

KM_API void km_text_setAngle(km_handle text, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        textChange(context, text, false, false, [&](QxTextShape& shape) {
            shape.angles[0] = x * arcTextDegreesToRadians;
            shape.angles[1] = y * arcTextDegreesToRadians;
            shape.angles[2] = z * arcTextDegreesToRadians;
            // Run once after all three angles are in place, so the transform is never built from a
            // mix of old and new angles.
            shape.updateTransform();
        });
    });
}

KM_API km_font_record* km_text_getFont(km_handle text) noexcept {
    return run<km_font_record*>(nullptr, [&](QxApiContext& context) -> km_font_record* {
        QxTextFigure* figure = textFigureOf(context, text);
        if (figure == nullptr)
            return nullptr;
        // The caller frees it with free(): allocated with malloc.
        auto* copy = static_cast<km_font_record*>(std::malloc(sizeof(km_font_record)));
        if (copy == nullptr)
            return nullptr;
        // One copy of the whole record is enough because the asserts at the top of the file tie
        // the two layouts together. Later font changes do not reach the copy, and editing it does
        // not change the text.
        std::memcpy(copy, &figure->getTextShape()->font, sizeof(km_font_record));
        return copy;
    });
}

KM_API km_bool km_text_setFont(km_handle text, const km_font_record* font) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (font == nullptr)
            return 0;
        // Copied before anything else reads it: the record stays the caller's.
        km_font_record copy;
        std::memcpy(&copy, font, sizeof(copy));
        // An unterminated face name is refused before the record goes any further, since code that
        // reads the name as a string would run past the array.
        if (!textFaceNameTerminated(copy))
            return 0;
        QxFontRecord record;
        std::memcpy(static_cast<void*>(&record), &copy, sizeof(record));
        // Works on the local record, so the shape receives the sanitized values while the caller's
        // record stays unmodified.
        sanitizeFontRecord(record);
        return textChange(context, text, false, true, [&](QxTextShape& shape) {
            shape.font = record;
            // A new font changes the extent of the text, so the size is updated before the bitmap
            // is rendered again.
            shape.updateSize();
        });
    });
}
