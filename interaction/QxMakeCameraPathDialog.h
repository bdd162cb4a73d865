#pragma once
// The option dialog of the camera-path operation (IDD 284 "カメラ経路の作成")
// as the operation sees it: the name of the new paths, how the camera looks
// and the direction or point it looks in or at. The dialog itself is made by
// the maker the program installs; its OK runs
// QxMakeCameraPathHandler::makeCameraPaths and ends the operation, and it
// calls QxMakeCameraPathHandler::cancelPendingPick before it switches the
// look mode.

#include "geometry/Qx3DPoint.h"

#include <functional>
#include <memory>
#include <string>

class QxMakeCameraPathHandler;

class QxMakeCameraPathDialog {
public:
    virtual ~QxMakeCameraPathDialog() = default;

    virtual std::u16string getName() const = 0;
    // 0 along the path, 1 in a direction, 2 at a point.
    virtual int getLookMode() const = 0;
    // The direction (mode 1) or the point (mode 2) in the current user
    // coordinate system.
    virtual Qx3DPoint getLookVector() const = 0;
    // A direction picked in the views (world); the dialog shows it in the
    // current user coordinate system.
    virtual void setLookVectorFromWorld(const Qx3DPoint& worldVector) = 0;
    // A point picked in the views, in the current user coordinate system.
    virtual void setLookPoint(const Qx3DPoint& userPoint) = 0;
    // Exactly what its OK button does.
    virtual void pressOk() = 0;
};

using QxMakeCameraPathDialogMaker =
    std::function<std::unique_ptr<QxMakeCameraPathDialog>(QxMakeCameraPathHandler&)>;

// Installed at start-up (tests install a scripted dialog); an empty maker
// removes it.
void installMakeCameraPathDialog(QxMakeCameraPathDialogMaker maker);
bool isMakeCameraPathDialogInstalled();
