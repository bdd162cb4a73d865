#pragma once
// What a render takes from the editing views: the cameras, the view
// manager's client size, the main view's section plane, editing-light
// direction and background-image options, and the views' drawing lock. The
// view manager implements it; tests use a fake with a real camera. Qt-free.

#include "geometry/Qx3DPoint.h"

class QxCamera;
class QxFigureViewServices;

class QxRenderViewSource {
public:
    virtual ~QxRenderViewSource() = default;

    // The main editing view's camera (never null while views exist).
    virtual QxCamera* mainCamera() = 0;
    // The camera frames ("ミニ３Ｄ画面") in their order; null outside 0..count-1.
    virtual int cameraFrameCount() const = 0;
    virtual QxCamera* cameraFrameCamera(int index) = 0;
    // The client size of the view manager's window (a camera made for an eye
    // position gets it as its viewport).
    virtual void clientSize(int& width, int& height) const = 0;
    // The main view's section plane in the renderer's convention
    // (a·x + b·y + c·z + d ≤ 0 is kept); false when it is off.
    virtual bool getSectionPlane(double plane[4]) const = 0;
    // Direction of the light the editing views draw with, in world
    // coordinates (not normalised).
    virtual Qx3DPoint editLightDirection() const = 0;
    // The main view's option that fits the background image to the rendering
    // area.
    virtual bool isBackgroundImageFitted() const = 0;
    // Whether the background image is sampled with interpolation.
    virtual bool isBackgroundImageInterpolated() const = 0;
    // The views whose drawing lock the scene build and the restoration hold;
    // may be null (no views).
    virtual QxFigureViewServices* figureViews() = 0;
};
