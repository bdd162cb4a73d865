/*
 * Keeps one static set of options per cut tool, which the forms start from and write back to on
 * closing, and builds the rows both windows share.
 */
#include "operations/QxCutLineForms.h"

QxCutLineOptions& QxCutByLineForm::kept() {
    static QxCutLineOptions options;
    return options;
}

QxCutLineOptions& QxEdgeCutForm::kept() {
    static QxCutLineOptions options{true, false, false};
    return options;
}

QxFormRows QxCutLineForm::rows(std::u16string_view gridText) {
    return {QxFormRow::check(frontSideOnlyId, u"表側のみ切断"),
            QxFormRow::check(snapToGridId, gridText),
            QxFormRow::check(closeLineId, u"切断線を閉じる"), QxFormRow::button(cutId, u"切断")};
}
