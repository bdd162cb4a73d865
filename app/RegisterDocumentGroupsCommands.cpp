/*
 * Registers the group, deletion and parts commands from a table that splits the enable test in
 * two: whether the dialog a command needs is there, and whether the document's state allows it.
 * Both halves are asked at each update, so a dialog installed after registration enables its
 * command without registering again. Running a command calls the row's handler on the document and
 * repeats neither test.
 */
#include "app/RegisterDocumentGroupsCommands.h"

#include "commands/QxAddToGroupForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxDeleteFiguresCommand.h"
#include "commands/document/QxGroupCommands.h"
#include "commands/document/QxPartCommands.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

namespace {

// One row of the table. The three function pointers are called without a null test, so a row has
// to fill them all.
struct DocumentGroupsCommand {
    int id;
    const char16_t* menuText;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&);
    // The dialog the command needs is installed.
    bool (*dialogReady)();
    // The command's key; empty for none.
    const char* key = "";
};

// Naming a group needs the general dialog set rather than a form of its own.
bool nameInputReady() {
    return commandDialogs() != nullptr;
}
bool groupChooserReady() {
    return installedFormDialog<QxAddToGroupForm>() != nullptr;
}
// Stands in for commands that open no dialog, which keeps the update closure free of a special
// case.
bool noDialog() {
    return true;
}
bool createPartReady() {
    return isCommandFormInstalled<QxCreateBlockForm>();
}
bool partsListReady() {
    return isCommandFormInstalled<QxBlockTableForm>();
}
// Replacing needs two things installed, the form and the maker of its undo record; with either one
// missing the command stays disabled.
bool replacePartReady() {
    return isCommandFormInstalled<QxReplaceBlockForm>() && isReplacePartUndoRecordMakerInstalled();
}

constexpr DocumentGroupsCommand documentGroupsCommands[] = {
    {32810, u"グループ化(&G)...", onGroupFigures, onUpdateFiguresShown, nameInputReady},
    {33130, u"グループ/関節に追加(&A)...", onAddFiguresToGroup, onUpdateAddFiguresToGroup,
     groupChooserReady},
    {32811, u"グループ/関節から削除(&R)", onRemoveFiguresFromGroup, onUpdateFiguresShown, noDialog},
    {32814, u"選択された図形の削除(&E)", onDeleteSelectedFigures, onUpdateFiguresShown, noDialog,
     "Delete"},
    {33244, u"パーツ作成(&P)...", onMakePart, onUpdateMakePart, createPartReady},
    {33247, u"パーツ一覧(&L)...", onShowPartsList, onUpdateShowPartsList, partsListReady},
    {33249, u"パーツの置き換え(&S)...", onReplacePart, onUpdateReplacePart, replacePartReady},
};

} // namespace

const std::vector<int>& documentGroupsCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const DocumentGroupsCommand& command : documentGroupsCommands)
            all.push_back(command.id);
        return all;
    }();
    return ids;
}

void registerDocumentGroupsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                    QxViewManagerServices& views) {
    (void)views;
    CMy3DViewDoc* doc = &document;
    for (const DocumentGroupsCommand& command : documentGroupsCommands) {
        // The table has static storage, so this address stays good after the loop. The document is
        // also kept by address and must outlive the commands.
        const DocumentGroupsCommand* entry = &command;
        const std::u16string menuText = command.menuText;
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        // The caption fills both the prompt and the tool tip.
        registry.add({command.id, menuText, caption, caption, command.key,
                      [entry, doc] { entry->handler(*doc); },
                      [entry, doc] {
                          // The dialog is tested first; when it is missing the document's rule is
                          // not called. The second value is the check mark, which these commands
                          // never show.
                          return QxCommandState{entry->dialogReady() && entry->rule(*doc), false};
                      }});
    }
}
