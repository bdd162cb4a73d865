/*
 * Turns the selection into figure pointers for the document's attribute editing and routes the
 * summaries of camera paths, joints and lights to the command dialogs. The edit handler resolves
 * indices first, passes the figures on in one call and then asks for a redraw. Installing and
 * removing work as a pair on shared handler slots, with one file-wide object standing in for the
 * light dialogs.
 */
#include "commands/document/QxAttributeCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxJointFigureDialogs.h"

#include <string>
#include <vector>

namespace {

void showAttributeMessageList(const std::u16string& title, const std::u16string& text) {
    // Without installed dialogs the text is dropped silently.
    if (QxCommandDialogs* dialogs = commandDialogs())
        dialogs->showMessageList(title, text);
}

// Lights: the message list only; their property dialog answers Cancel.
class QxSummaryOnlyLightDialogs : public QxLightDialogs {
public:
    bool runLightProperties(QxLightPropertyValues&) override { return false; }
    void showMessageList(const std::u16string& title, const std::u16string& text) override {
        showAttributeMessageList(title, text);
    }
};

QxSummaryOnlyLightDialogs summaryOnlyLightDialogs;

} // namespace

void installAttributeMessageLists() {
    setCameraPathMessageList(&showAttributeMessageList);
    setJointMessageListHandler(&showAttributeMessageList);
    if (getLightDialogs() == nullptr)
        setLightDialogs(&summaryOnlyLightDialogs);
}

void removeAttributeMessageLists() {
    setCameraPathMessageList(nullptr);
    setJointMessageListHandler(nullptr);
    // Clears the slot when it still holds this file's object, so light dialogs set by other code
    // survive.
    if (getLightDialogs() == &summaryOnlyLightDialogs)
        setLightDialogs(nullptr);
}

void onEditAttributes(CMy3DViewDoc& document) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = false;
    request.caption = std::u16string(u"属性");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33164, targets))
        return;
    std::vector<QxModelFigure*> figures;
    figures.reserve(targets.size());
    for (int index : targets)
        figures.push_back(document.getFigureList()[static_cast<std::size_t>(index)]);
    document.editFigureAttributes(figures);
    if (QxViewManagerServices* views = document.viewManager())
        views->redraw(false);
}
