/*
 * Keeps the division count within its limits and remembers the last accepted one in a file-level
 * variable, from which the next form starts.
 */
#include "commands/document/QxDivideLinesForm.h"

namespace {

unsigned rememberedDivisionCount = QxDivideLinesForm::minimumCount;

} // namespace

QxDivideLinesForm::QxDivideLinesForm() : divisionCount(rememberedDivisionCount) {}

// The signed, wider parameter lets negative and very large input be compared before narrowing: -5
// gives 2 and 20000 gives 10000.
unsigned QxDivideLinesForm::clampCount(long long count) {
    if (count < static_cast<long long>(minimumCount))
        return minimumCount;
    if (count > static_cast<long long>(maximumCount))
        return maximumCount;
    return static_cast<unsigned>(count);
}

bool QxDivideLinesForm::accept() {
    divisionCount = clampCount(divisionCount);
    rememberedDivisionCount = divisionCount;
    return true;
}

void QxDivideLinesForm::resetRemembered() {
    rememberedDivisionCount = minimumCount;
}

QxFormRows QxDivideLinesForm::rows() {
    return {QxFormRow::edit(QxFormRowKind::NonNegativeInteger, countId, u"線分の分割数：")
                .within(minimumCount, maximumCount)
                .withSpin(spinId)};
}
