/*
 * Keeps the bevel dialog's values between openings in one file-wide record. A new form copies the
 * record, and accepting checks and corrects the fields before writing them back.
 */
#include "commands/document/QxBevelForm.h"

#include <cmath>

namespace {

struct BevelRemembered {
    float inward = 1.0f;
    float upward = 1.0f;
    int section = 0;
    int divisions = 1;
};

BevelRemembered bevelRemembered;

} // namespace

const char16_t* const QxBevelForm::sectionNames[sectionCount] = {u"直線", u"円弧（凸）",
                                                                 u"円弧（凹）", u"段"};

const char16_t* const QxBevelForm::zeroAmountsMessage =
    u"内側への移動量か上側への移動量のどちらかは0ではない値を指定して下さい。";

QxBevelForm::QxBevelForm()
    : inwardAmount(bevelRemembered.inward), upwardAmount(bevelRemembered.upward),
      sectionShape(bevelRemembered.section), divisionCount(bevelRemembered.divisions) {}

// The wide parameter lets the limits apply before narrowing to int: 3000000000 gives 10000 and -5
// gives 1.
int QxBevelForm::clampDivisions(long long count) {
    if (count < minimumDivisions)
        return minimumDivisions;
    if (count > maximumDivisions)
        return maximumDivisions;
    return static_cast<int>(count);
}

bool QxBevelForm::accept() {
    // The sign does not matter: 0.00004 and -0.00004 count as zero, 0.0001 does not.
    const auto isZero = [](float amount) {
        return std::fabs(static_cast<double>(amount)) < amountTolerance;
    };
    // One non-zero amount is enough, so 0 inwards with 1 upwards passes. Checking before the
    // corrections leaves the fields unchanged on refusal.
    if (isZero(inwardAmount) && isZero(upwardAmount))
        return false;
    divisionCount = clampDivisions(divisionCount);
    // Keeps the remembered section a valid index into sectionNames.
    if (sectionShape < 0 || sectionShape >= sectionCount)
        sectionShape = 0;
    bevelRemembered = {inwardAmount, upwardAmount, sectionShape, divisionCount};
    return true;
}

void QxBevelForm::resetRemembered() {
    bevelRemembered = BevelRemembered{};
}

QxFormRows QxBevelForm::rows() {
    std::vector<QxFormChoice> sections;
    for (const char16_t* name : sectionNames)
        sections.push_back({0, name});
    return {QxFormRow::edit(QxFormRowKind::Real, inwardId, u"内側への移動量："),
            QxFormRow::edit(QxFormRowKind::Real, upwardId, u"上側への移動量："),
            QxFormRow::combo(sectionId, u"断面の形：", std::move(sections)),
            QxFormRow::edit(QxFormRowKind::NonNegativeInteger, divisionsId, u"分割数：")
                .within(minimumDivisions, maximumDivisions)};
}
