/*
 * Turns the text of dialog edits into numbers. The parsers succeed only if the whole text is used
 * up, and the two field readers parse into a wider type first and then check the range of the
 * target. On failure the readers go through refuseDialogField, return its false and leave the
 * caller's value unchanged.
 */
#include "app/dialogs/QxDialogNumberFields.h"

#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"

#include <QLineEdit>
#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// from_chars takes no leading '+', so one is skipped by hand: "+5" gives 5, while "+", an empty
// text and "5 mm" fail.
template <typename T> bool parseWholeNumber(const QString& text, T& value) {
    const std::string s = text.trimmed().toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

} // namespace

bool parseWholeDialogNumber(const QString& text, double& value) { return parseWholeNumber(text, value); }

bool parseWholeDialogNumber(const QString& text, long long& value) { return parseWholeNumber(text, value); }

bool refuseDialogField(QWidget* dialog, QLineEdit* edit, const QString& message) {
    showDialogMessage(dialog, message);
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool readDialogRealField(QWidget* dialog, QLineEdit* edit, float& value) {
    double parsed = 0.0;
    // The comparison is negated so that NaN, which from_chars can read from "nan", is refused too;
    // infinity fails the limit.
    if (!parseWholeDialogNumber(edit->text(), parsed) ||
        !(std::fabs(parsed) <= std::numeric_limits<float>::max()))
        return refuseDialogField(dialog, edit, numberMessage());
    value = static_cast<float>(parsed);
    return true;
}

bool readDialogIntegerField(QWidget* dialog, QLineEdit* edit, int& value) {
    long long parsed = 0;
    // Parsing as long long lets 3000000000 be read and then refused by range instead of being
    // narrowed.
    if (!parseWholeDialogNumber(edit->text(), parsed) || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return refuseDialogField(dialog, edit, numberMessage());
    value = static_cast<int>(parsed);
    return true;
}
