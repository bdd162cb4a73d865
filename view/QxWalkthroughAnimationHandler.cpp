/*
 * Starts and ends the walkthrough animation as an interaction mode. The start function picks one
 * camera path from the document and gives the view manager a factory for the handler. The handler
 * owns the animation form and the window opened on it, and applies position 1 once both exist.
 * Closing the form returns the view manager to its default interaction, the same call that a
 * repeated start command makes.
 */
#include "view/QxWalkthroughAnimationHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxWalkthroughAnimationHost.h"

namespace {

const QxCameraPath* cameraPathOf(QxCameraPathFigure& figure) {
    return figure.getPath();
}

} // namespace

QxWalkthroughAnimationHandler::QxWalkthroughAnimationHandler(QxViewManagerServices& views,
                                                             QxCameraPathFigure& path)
    : animationForm(std::make_unique<QxWalkthroughAnimationForm>(
          views, std::vector<const QxCameraPath*>{cameraPathOf(path)}, path.getName())) {
    animationForm->close = [&views] { views.resetToDefaultInteraction(); };
    window = openOptionWindow(*animationForm);
    animationForm->setPosition(1);
}

QxWalkthroughAnimationHandler::~QxWalkthroughAnimationHandler() {
    // The window was opened on a reference to the form, so it must go first.
    window.reset();
    animationForm.reset();
}

bool startWalkthroughAnimation(QxViewManagerServices& views) {
    if (views.currentInteractionMode() == QxWalkthroughAnimationHandler::mode) {
        views.resetToDefaultInteraction();
        return false;
    }
    CMy3DViewDoc* document = views.document();
    if (!document)
        return false;
    std::vector<QxCameraPathFigure*> paths;
    for (QxModelFigure* figure : document->getFigureList())
        if (figure && figure->getType() == kFigureCameraPath)
            if (auto* path = dynamic_cast<QxCameraPathFigure*>(figure);
                path && cameraPathOf(*path))
                paths.push_back(path);
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    if (paths.empty()) {
        if (host.showMessage)
            host.showMessage(u"この操作は、カメラ経路を作成してから行ってください。");
        return false;
    }
    QxCameraPathFigure* chosen = paths.front();
    if (paths.size() > 1) {
        // Names keep the order of the paths, so the chosen index maps straight back.
        std::vector<std::u16string> names;
        for (QxCameraPathFigure* path : paths)
            names.push_back(path->getName());
        // Without an installed chooser the index is -1, which ends the command like a cancelled
        // choice.
        const int index = host.choosePath ? host.choosePath(names) : -1;
        if (index < 0 || index >= static_cast<int>(paths.size()))
            return false;
        chosen = paths[static_cast<std::size_t>(index)];
    }
    // The pointer is captured by value because the local list ends with this function; the figure
    // itself must still exist when the factory runs.
    return views.startInteraction(QxWalkthroughAnimationHandler::mode, [&views, chosen] {
        return std::make_unique<QxWalkthroughAnimationHandler>(views, *chosen);
    });
}
