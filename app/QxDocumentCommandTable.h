#pragma once
// Document command families as tables of entries, registered and listed the
// same way: the prompt and tool tip are the menu text's caption, or for a
// text entry the texts it names.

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

struct QxDocumentCommandTextEntry {
    int id;
    const char16_t* menuText;
    const char16_t* prompt;  // null: the menu text's caption
    const char16_t* toolTip; // null: the menu text's caption
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&); // null: always enabled
};

// Adds every entry: the caption of its menu text as prompt and tool tip, the
// handler run on the document, the rule as its update.
void registerDocumentCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  std::span<const QxDocumentCommandEntry> table);

void registerDocumentCommandTable(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  std::span<const QxDocumentCommandTextEntry> table);

// The entries' ids in table order.
std::vector<int> documentCommandTableIds(std::span<const QxDocumentCommandEntry> table);
std::vector<int> documentCommandTableIds(std::span<const QxDocumentCommandTextEntry> table);
