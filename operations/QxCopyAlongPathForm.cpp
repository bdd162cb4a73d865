/*
 * Holds the copy window's values between uses and runs its buttons; the copying and the ending of
 * the operation are callbacks supplied by the owner.
 */
#include "operations/QxCopyAlongPathForm.h"

#include <algorithm>

QxCopyAlongPathSettings& QxCopyAlongPathForm::kept() {
    static QxCopyAlongPathSettings values;
    return values;
}

QxCopyAlongPathForm::QxCopyAlongPathForm() : values(kept()) {}

QxFormRows QxCopyAlongPathForm::rows() {
    return {QxFormRow::note(u"経路となる\n線分、ポリラインを\n選んでください。"),
            QxFormRow::edit(QxFormRowKind::NonNegativeInteger, countId, u"複製回数：")
                .within(minimumCount, maximumCount)
                .withUnit(u"+1", plusOneId),
            QxFormRow::check(alignCentreId, u"中心を合わせる"),
            QxFormRow::edit(QxFormRowKind::Real, rotationId, u"回転：").withUnit(u"度"),
            QxFormRow::edit(QxFormRowKind::Real, scaleId, u"拡大：").withUnit(u"倍")};
}

// Clamping happens in long long, before narrowing to int: 0 becomes 1 and 20000 becomes 10000.
int QxCopyAlongPathForm::clampedCount(long long typed) {
    return static_cast<int>(std::clamp<long long>(typed, minimumCount, maximumCount));
}

bool QxCopyAlongPathForm::pressOk(std::u16string& message) {
    values.copyCount = clampedCount(values.copyCount);
    // Stored before the copy is tried, so values from an OK that finds no path are remembered too.
    kept() = values;
    // An unset callback is answered like a missing path.
    if (!copy || !copy(values)) {
        message = u"複製する経路となる線分、ポリラインを指定して下さい。";
        return false;
    }
    if (endOperation)
        endOperation();
    return true;
}

void QxCopyAlongPathForm::pressCancel() {
    if (endOperation)
        endOperation();
}
