#pragma once
// What a command on the selection accepts, and the gathering of its targets
// from the document's current selection. Qt-free: the view manager adds the
// interactive picking step when nothing suitable is selected.

#include <string>
#include <vector>

class CMy3DViewDoc;

struct QxCommandSelectionRequest {
    // Figures of these types (all types with anyType) when `figures`;
    // figures with selected parts of the part types when `parts`.
    std::vector<int> figureTypes;
    std::vector<int> partTypes;
    bool anyType = true;
    bool figures = true;
    bool parts = false;
    // Caption of the selection operation's dialogs (the command's menu text
    // without mnemonic and ellipsis) and its own prompt (empty for the
    // standard ones).
    std::u16string caption;
    std::u16string prompt;
};

// The visible figures that qualify, in ascending index order. When nothing
// is selected and exactly one visible figure qualifies as a whole figure, it
// is selected with its own history entry "図形の選択" and the views are
// redrawn. False when the list stays empty.
bool gatherCommandTargets(CMy3DViewDoc& document, std::vector<int>& out,
                          const QxCommandSelectionRequest& request);
