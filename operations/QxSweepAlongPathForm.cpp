#include "operations/QxSweepAlongPathForm.h"

QxSweepAlongPathForm::Kept& QxSweepAlongPathForm::kept() {
    static Kept values;
    return values;
}

QxSweepAlongPathForm::QxSweepAlongPathForm() {
    values.alignCentre = kept().alignCentre;
    values.endFaces = kept().endFaces;
}

bool QxSweepAlongPathForm::pressOk(std::u16string& message) {
    if (!sweep || !sweep(values)) {
        message = u"挿引する経路となる線分、ポリライン、曲線を指定して下さい。";
        return false;
    }
    if (endOperation)
        endOperation();
    return true;
}

void QxSweepAlongPathForm::pressCancel() {
    if (endOperation)
        endOperation();
}

void QxSweepAlongPathForm::windowClosing() {
    kept().alignCentre = values.alignCentre;
    kept().endFaces = values.endFaces;
}
