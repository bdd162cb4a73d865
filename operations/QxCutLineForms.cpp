#include "operations/QxCutLineForms.h"

QxCutLineOptions& QxCutByLineForm::kept() {
    static QxCutLineOptions options;
    return options;
}

QxCutLineOptions& QxEdgeCutForm::kept() {
    static QxCutLineOptions options{true, false, false};
    return options;
}
