/*
 * Turns the position in the undo history into menu texts. The history box's selected index k
 * divides the records: undo names record k - 1 and redo names record k, both through one
 * bounds-checked lookup. With two records and selection 1, undo names record 0 and redo names
 * record 1.
 */
#include "document/QxHistoryItemTexts.h"

#include "document/QxUndoHistory.h"

namespace {

std::optional<std::u16string> recordName(const QxUndoHistory& history, std::size_t index) {
    if (index >= static_cast<std::size_t>(history.count()))
        return std::nullopt;
    std::u16string name;
    history.record(static_cast<int>(index))->getName(name);
    return name;
}

} // namespace

std::optional<std::u16string> undoItemText(const QxUndoHistory& history) {
    const std::size_t k = history.historyBox().selectedIndex();
    // k is unsigned, so k - 1 at the first entry would wrap around instead of becoming negative.
    if (k == 0)
        return std::nullopt;
    const std::optional<std::u16string> name = recordName(history, k - 1);
    if (!name)
        return std::nullopt;
    return u"元に戻す「" + *name + u"」";
}

std::optional<std::u16string> redoItemText(const QxUndoHistory& history) {
    const std::optional<std::u16string> name =
        recordName(history, history.historyBox().selectedIndex());
    if (!name)
        return std::nullopt;
    return u"やり直す「" + *name + u"」";
}

std::u16string repeatLastItemText(const std::u16string& itemText,
                                  const std::u16string& commandShortName) {
    if (commandShortName.empty())
        return itemText;
    return itemText + u"(" + commandShortName + u")";
}
