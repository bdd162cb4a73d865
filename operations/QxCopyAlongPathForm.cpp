#include "operations/QxCopyAlongPathForm.h"

#include <algorithm>

QxCopyAlongPathSettings& QxCopyAlongPathForm::kept() {
    static QxCopyAlongPathSettings values;
    return values;
}

QxCopyAlongPathForm::QxCopyAlongPathForm() : values(kept()) {}

int QxCopyAlongPathForm::clampedCount(long long typed) {
    return static_cast<int>(std::clamp<long long>(typed, minimumCount, maximumCount));
}

bool QxCopyAlongPathForm::pressOk(std::u16string& message) {
    values.copyCount = clampedCount(values.copyCount);
    kept() = values;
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
