#pragma once
// The texts of the undo and redo items (menu items and tool-bar tips) that
// name the step they would take, and the repeat-last item that names the
// command it would run again.

#include <optional>
#include <string>

class QxUndoHistory;

// "元に戻す「name」" with the record before the history box's selection;
// none (the standard text stays) when the selection is the first entry or
// names no record.
std::optional<std::u16string> undoItemText(const QxUndoHistory& history);
// "やり直す「name」" with the record at the history box's selection; none
// when no record lies there.
std::optional<std::u16string> redoItemText(const QxUndoHistory& history);
// The repeat-last item's own text followed by the short name of the command
// it repeats in parentheses; the own text alone when there is none.
std::u16string repeatLastItemText(const std::u16string& itemText,
                                  const std::u16string& commandShortName);
