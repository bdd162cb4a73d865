/*
 * Gives a set of commands their enable rules from the document, whether or not their handlers are
 * known yet. For each table row the registry is asked first: a known command at most receives an
 * update function, while an unknown one is added with texts and rule but no handler. What happens
 * therefore depends on which commands were registered before this runs.
 */
#include "app/RegisterDocumentFrameCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "document/CMy3DViewDoc.h"

#include <string>

namespace {

struct DocumentRuleCommand {
    int id;
    const char16_t* menuText; // empty: the command is registered already
    QxDocumentEnableRule rule;
};

// 57634 has an empty text because it can only be completed here, not created.
const DocumentRuleCommand documentRuleCommands[] = {
    {32863, u"選択された図形の頂点の書き出し(&E)...", &onUpdateFiguresShown},
    {33132, u"選択された図形の書き出し(&O)...", &onUpdateFiguresShown},
    {57634, u"", &onUpdateFiguresShown},
    {33215, u"VRML(v1.0)出力...", &onUpdateMeshesShown},
    {32816, u"点の書き出し(&P)...", &onUpdateExportPoints},
    {32817, u"線の書き出し(L)...", &onUpdateExportLines},
    {32818, u"面の書き出し(&F)...", &onUpdateExportFaces},
};

} // namespace

std::function<QxCommandState()> documentCommandUpdate(CMy3DViewDoc& document,
                                                     QxDocumentEnableRule rule) {
    CMy3DViewDoc* doc = &document;
    // The closure holds the document by address and reads it anew at each update, so the document
    // must outlive the registered command.
    return [doc, rule] { return QxCommandState{rule(*doc), false}; };
}

void registerDocumentFrameCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                   QxViewManagerServices&) {
    for (const DocumentRuleCommand& command : documentRuleCommands) {
        const std::u16string menuText = command.menuText;
        if (const QxCommand* known = registry.find(command.id)) {
            // A command registered with its own rule keeps it (the selection
            // export reads the figure list itself, to the same effect).
            if (!known->update)
                registry.setUpdate(command.id, documentCommandUpdate(document, command.rule));
            // Without this a known id would go on to be added a second time.
            continue;
        }
        // An id that is neither registered nor given a text is passed over. For 57634 this means
        // that its own registration has to come before this call, or the rule is not attached.
        if (menuText.empty())
            continue;
        // The null is the handler; the caption made from the menu text serves as the tool tip, and
        // the prompt stays empty.
        registry.add({command.id, menuText, u"", commandCaptionFromMenuText(menuText), "", nullptr,
                      documentCommandUpdate(document, command.rule)});
    }
}

const std::vector<int>& documentFrameCommandIds() {
    // Lists the whole table, including an id that the registration passed over.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const DocumentRuleCommand& command : documentRuleCommands)
            all.push_back(command.id);
        return all;
    }();
    return ids;
}
