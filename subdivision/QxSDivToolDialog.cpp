/*
 * Holds the program's single dialog opener in a function-local static, which is empty until the
 * setter fills it.
 */
#include "subdivision/QxSDivToolDialog.h"

#include <utility>

namespace {

QxSDivToolDialogOpener& installedOpener() {
    static QxSDivToolDialogOpener opener;
    return opener;
}

} // namespace

void setSDivToolDialogOpener(QxSDivToolDialogOpener opener) {
    installedOpener() = std::move(opener);
}

const QxSDivToolDialogOpener& getSDivToolDialogOpener() {
    return installedOpener();
}
