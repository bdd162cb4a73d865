#pragma once
// What the edit-light direction operation needs of the views beyond the view
// manager's services: the main view's light angles and its "視点とともに回転"
// flag, and setting the light of every view and camera frame. The program
// implements it over its view manager.

#include "geometry/Qx3DPoint.h"

class QxCamera;

class QxEditLightViews {
public:
    virtual ~QxEditLightViews() = default;
    // The main view's light follows its camera (its angles are view-relative).
    virtual bool lightFollowsView() const = 0;
    // The angles (degrees) the main view stores for its light.
    virtual void mainLightAngles(double& angleY, double& angleZ) const = 0;
    // Every editing view stores the angles and its engine takes the direction
    // in single precision; every camera frame's engine takes it at double
    // precision.
    virtual void setEveryLight(double angleY, double angleZ, const Qx3DPoint& direction) = 0;
    // The main view only.
    virtual void setMainLight(double angleY, double angleZ, const Qx3DPoint& direction) = 0;
    // The main view's camera; null while there is no main view.
    virtual const QxCamera* mainCamera() const = 0;
    // Every view and camera frame draws again.
    virtual void redrawAll() = 0;
};
