// The finishing step that lists the images a read could not load.

#include "exchange/options/QxReadErrorImageNames.h"

#include "document/QxFileReaderTable.h"

#include <any>

namespace {

// The function-local static is built on the first call, so installing a dialog works even during
// static initialisation; until then it is empty.
QxReadErrorImageNamesDialog& readErrorImageNamesDialog() {
    static QxReadErrorImageNamesDialog dialog;
    return dialog;
}

} // namespace

void setReadErrorImageNamesDialog(QxReadErrorImageNamesDialog dialog) {
    readErrorImageNamesDialog() = std::move(dialog);
}

void showReadErrorImageNames(const std::vector<std::u16string>& names) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (names.empty() || !readErrorImageNamesDialog())
        return;
    readErrorImageNamesDialog()(QxReadErrorImageNamesForm{names});
}

void finishReadImageErrors(QxReadFinishContext& context) {
    // The pointer form of any_cast yields null for empty or differently typed data instead of
    // throwing.
    if (const auto* errors = std::any_cast<QxReadImageErrors>(&context.readerData))
        showReadErrorImageNames(errors->names);
}
