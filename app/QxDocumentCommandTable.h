#pragma once
// Document command families whose prompt and tool tip are both the menu
// text's caption: a table of entries, registered and listed the same way.

#include <span>
#include <vector>

class CMy3DViewDoc;
class QxCommandRegistry;

struct QxDocumentCommandEntry {
    int id;
    const char16_t* menuText;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&); // null: always enabled
};

// Adds every entry: the caption of its menu text as prompt and tool tip, the
// handler run on the document, the rule as its update.
void registerDocumentCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  std::span<const QxDocumentCommandEntry> table);

// The entries' ids in table order.
std::vector<int> documentCommandTableIds(std::span<const QxDocumentCommandEntry> table);
