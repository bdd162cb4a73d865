#pragma once
// What the 3DS camera step and writer use of the main view, through the main
// view as mouse operations see it (the view manager's main interaction view).

#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"

#include <functional>

// The main view's camera; null without a main view.
inline QxCamera* mainViewCamera3ds(QxViewManagerServices& views) {
    QxInteractionView* main = views.getMainInteractionView();
    return main != nullptr ? &main->camera() : nullptr;
}

// The main view's type (6 the freely rotated 3D view); -1 without one.
inline int mainViewType3ds(QxViewManagerServices& views) {
    QxInteractionView* main = views.getMainInteractionView();
    return main != nullptr ? main->viewType : -1;
}

// Changes the main view's camera with its drawing stopped.
inline void changeMainViewCamera3ds(QxViewManagerServices& views,
                                    const std::function<void(QxCamera&)>& change) {
    if (QxInteractionView* main = views.getMainInteractionView())
        main->changeCamera(change);
}

// Perspective on with the angle (degrees) in a 3D main view (type 6 only),
// as the view's own perspective switch does.
inline void setMainViewPerspective3ds(QxViewManagerServices& views, double angleDegrees) {
    if (mainViewType3ds(views) != 6)
        return;
    changeMainViewCamera3ds(views, [&](QxCamera& camera) {
        camera.perspective = true;
        camera.setPerspectiveAngle(angleDegrees);
    });
}
