/*
 * Keeps the three subdivision options between forms in one file-level record: the constructor
 * reads it, close overwrites it and resetRemembered restores its initialisers.
 */
#include "interaction/QxMakeSDivSurfaceForm.h"

namespace {

struct MakeSDivSurfaceFormRemembered {
    bool quads = true;
    float angle = 45.0f;
    bool creases = false;
};

// Only the user-interface thread runs the command and its dialog.
MakeSDivSurfaceFormRemembered makeSDivSurfaceFormRemembered;

} // namespace

QxMakeSDivSurfaceForm::QxMakeSDivSurfaceForm()
    : makeQuads(makeSDivSurfaceFormRemembered.quads), allowedAngle(makeSDivSurfaceFormRemembered.angle),
      setCreases(makeSDivSurfaceFormRemembered.creases) {}

void QxMakeSDivSurfaceForm::close() {
    // The values are matched by position, so their order has to follow the fields of the struct.
    // They are stored unchecked; the 0 to 180 range is given only to the angle's edit row.
    makeSDivSurfaceFormRemembered = {makeQuads, allowedAngle, setCreases};
}

void QxMakeSDivSurfaceForm::resetRemembered() {
    makeSDivSurfaceFormRemembered = MakeSDivSurfaceFormRemembered{};
}

QxFormRows QxMakeSDivSurfaceForm::rows() {
    return {QxFormRow::check(quadsId, u"隣り合う三角形を四角形にして計算"),
            QxFormRow::edit(QxFormRowKind::NonNegativeReal, angleId, u"許容角度：", 1579)
                .within(0.0, double(maximumAngle))
                .withUnit(u"度", 1580)
                .indented(20),
            QxFormRow::check(creasesId, u"三角形間の角度に基づいて折り目を設定")};
}
