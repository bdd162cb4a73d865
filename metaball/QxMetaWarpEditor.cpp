/*
 * Carries a warp into the dialog and back. editMetaWarp converts the warp's parameters to shown
 * values, hands them to the callback, and on confirmation converts them back and rebuilds the
 * stages. The two conversions undo each other, up to rounding, on axes with a usable size, and
 * both scale by the warp's own size. The OK check stands apart: editMetaWarp does not call it, so
 * the callback must have run it before returning true.
 */
#include "metaball/QxMetaWarpEditor.h"

#include "geometry/QxGeometryConstants.h"

#include <charconv>
#include <cmath>

namespace {

// The dialog shows the wring strength divided by this factor.
constexpr float wringScale = 0.8f;

bool isValidAxis(float size) {
    return std::fabs(size) > float(geometricTolerance);
}

// Shortest text of a limit for the range message ("0.1", "-360").
std::u16string limitText(float value) {
    // to_chars adds no terminating null, so the text ends at result.ptr; its ASCII characters
    // widen unchanged to UTF-16.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

std::u16string rangeMessage(float minimum, float maximum) {
    return limitText(minimum) + u" から " + limitText(maximum) + u" までの数値を入力してください。";
}

// First axis of the triple outside [minimum, maximum], or -1.
int firstOutside(const QxMetaWarpDialogValues::Triple& t, float minimum, float maximum) {
    for (int i = 0; i < 3; ++i) {
        // Negated so that a NaN, for which both comparisons are false, counts as outside.
        if (!(t[i] >= minimum && t[i] <= maximum))
            return i;
    }
    return -1;
}

} // namespace

QxMetaWarpCheck checkMetaWarpDialogValues(const QxMetaWarpDialogValues& values) {
    QxMetaWarpCheck check;
    // Too small an expand is caught first to get its own message; the Expand range below can then
    // fail only at the maximum, as a value of 6 does.
    for (int i = 0; i < 3; ++i) {
        if (!(values.expand[i] >= metaWarpExpandMinimum)) {
            check.field = QxMetaWarpField::Expand;
            check.axis = i;
            check.message = u"拡大は、0.1より大きな値を指定して下さい。";
            return check;
        }
    }
    struct Range {
        QxMetaWarpField field;
        const QxMetaWarpDialogValues::Triple* triple;
        float minimum, maximum;
    };
    const Range ranges[] = {
        {QxMetaWarpField::Expand, &values.expand, metaWarpExpandMinimum, metaWarpExpandMaximum},
        {QxMetaWarpField::Taper, &values.taper, -metaWarpTaperLimit, metaWarpTaperLimit},
        {QxMetaWarpField::Bend, &values.bend, -metaWarpBendLimit, metaWarpBendLimit},
        {QxMetaWarpField::Wring, &values.wring, -metaWarpWringLimit, metaWarpWringLimit},
    };
    for (const Range& r : ranges) {
        const int axis = firstOutside(*r.triple, r.minimum, r.maximum);
        if (axis >= 0) {
            check.field = r.field;
            check.axis = axis;
            check.message = rangeMessage(r.minimum, r.maximum);
            return check;
        }
    }
    // A shear whose matrix cannot be inverted would be left out of the warp
    // silently; say so instead of accepting it.
    QxMetaWarp probe;
    // Set directly, without a rebuild: hasSingularShear reads only the size and the shear.
    probe.size = values.size;
    probe.shear = values.shear;
    if (probe.hasSingularShear()) {
        check.field = QxMetaWarpField::Shear;
        check.axis = 0;
        check.message = u"このせん断の組み合わせでは変形できません。せん断の値を変更して下さい。";
    }
    return check;
}

QxMetaWarpDialogValues metaWarpToDialogValues(const QxMetaWarp& warp) {
    QxMetaWarpDialogValues values;
    values.shear = warp.shear;
    values.expand = warp.expand;
    values.rotation = warp.rotation;
    values.move = warp.move;
    values.bend = warp.bend;
    values.size = warp.size;
    for (int i = 0; i < 3; ++i) {
        // A twist of 4.5 degrees per unit on size 20 shows as 90, and a stored wring of 0.4 shows
        // as 0.4 / 0.8 = 0.5.
        values.taper[i] = warp.taper[i] * warp.size[i];
        values.twist[i] = warp.twist[i] * warp.size[i];
        values.wring[i] = warp.wring[i] / wringScale;
    }
    return values;
}

void metaWarpFromDialogValues(const QxMetaWarpDialogValues& values, QxMetaWarp& warp) {
    warp.shear = values.shear;
    warp.expand = values.expand;
    warp.rotation = values.rotation;
    warp.move = values.move;
    warp.bend = values.bend;
    for (int i = 0; i < 3; ++i) {
        // The warp's own size is the divisor, so a size changed in the dialog values has no
        // effect.
        const bool valid = isValidAxis(warp.size[i]);
        warp.taper[i] = valid ? values.taper[i] / warp.size[i] : 0.0f;
        warp.twist[i] = valid ? values.twist[i] / warp.size[i] : 0.0f;
        warp.wring[i] = values.wring[i] * wringScale;
    }
}

bool editMetaWarp(std::unique_ptr<QxMetaWarp>& warp, float sizeX, float sizeY, float sizeZ,
                  const QxMetaWarpDialogRun& run) {
    const bool created = warp == nullptr;
    if (created) {
        warp = std::make_unique<QxMetaWarp>();
        warp->setSize(sizeX, sizeY, sizeZ);
    }
    // The callback works on a copy, so a cancel leaves an existing warp untouched. An empty
    // callback counts as a cancel.
    QxMetaWarpDialogValues values = metaWarpToDialogValues(*warp);
    if (!run || !run(values)) {
        if (created)
            warp.reset();
        return false;
    }
    metaWarpFromDialogValues(values, *warp);
    QxMetaWarp::rebuildOrDrop(warp);
    return true;
}
