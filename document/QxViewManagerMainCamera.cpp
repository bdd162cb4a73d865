// The view manager's main-camera services, by default through the main view
// as mouse operations see it.

#include "document/QxViewManagerServices.h"

#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"

// The pointer refers to the view's own camera, so it must not be kept beyond that view.
QxCamera* QxViewManagerServices::getMainCamera() {
    QxInteractionView* main = getMainInteractionView();
    return main != nullptr ? &main->camera() : nullptr;
}

int QxViewManagerServices::getMainViewType() {
    QxInteractionView* main = getMainInteractionView();
    // -1 stands for no main view, so callers can tell it from a view's type.
    return main != nullptr ? main->viewType : -1;
}

double QxViewManagerServices::getMainViewAngle1() {
    const QxCamera* camera = getMainCamera();
    return camera != nullptr ? camera->viewAngle1 : 0.0;
}

void QxViewManagerServices::setMainViewPerspective(bool on, double angleDegrees) {
    QxInteractionView* main = getMainInteractionView();
    // Any view type but 6 is left untouched, and the caller gets no sign of it.
    if (main == nullptr || main->viewType != 6)
        return;
    main->changeCamera([&](QxCamera& camera) {
        camera.perspective = on;
        camera.setPerspectiveAngle(angleDegrees);
    });
}

void QxViewManagerServices::changeMainCamera(const std::function<void(QxCamera&)>& change) {
    // Without a main view the change function is never called, so it must not carry work needed
    // elsewhere.
    if (QxInteractionView* main = getMainInteractionView())
        main->changeCamera(change);
}
