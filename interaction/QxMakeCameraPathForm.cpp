#include "interaction/QxMakeCameraPathForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "interaction/QxMakeCameraPathHandler.h"
#include "interaction/QxOptionWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
struct CameraPathRemembered {
    int mode = 0;
    float x = 1, y = 0, z = 0;
};
CameraPathRemembered& cameraPathRemembered() {
    static CameraPathRemembered values;
    return values;
}

std::u16string proposedCameraPathName(CMy3DViewDoc* document) {
    long count = 0;
    if (document != nullptr) {
        const auto& figures = document->getFigureList();
        count = std::count_if(figures.begin(), figures.end(), [](const QxModelFigure* f) {
            return f != nullptr && f->getType() == kFigureCameraPath;
        });
    }
    std::u16string name = u"カメラ経路";
    for (char c : std::to_string(count + 1)) {
        name += static_cast<char16_t>(c);
    }
    return name;
}
} // namespace

QxMakeCameraPathForm::QxMakeCameraPathForm(QxMakeCameraPathHandler& operation)
    : operation_(operation) {
    const CameraPathRemembered& r = cameraPathRemembered();
    mode = r.mode;
    x = r.x;
    y = r.y;
    z = r.z;
    name = proposedCameraPathName(viewManager().document());
    window = openOptionWindow(*this);
}

QxMakeCameraPathForm::~QxMakeCameraPathForm() {
    // The window goes first: it may still hold the message sink.
    window.reset();
}

QxViewManagerServices& QxMakeCameraPathForm::viewManager() { return operation_.viewManager(); }

void QxMakeCameraPathForm::resetRemembered() { cameraPathRemembered() = {}; }

Qx3DPoint QxMakeCameraPathForm::getLookVector() const { return Qx3DPoint(x, y, z); }

void QxMakeCameraPathForm::setLookVectorFromWorld(const Qx3DPoint& world) {
    const CMy3DViewDoc* document = viewManager().document();
    Qx3DPoint user = world;
    if (document != nullptr) {
        user = mode == 1 ? document->worldToUcsVector(world) : document->worldToUcs(world);
    }
    setLookPoint(user);
}

void QxMakeCameraPathForm::setLookPoint(const Qx3DPoint& userPoint) {
    x = static_cast<float>(userPoint.x);
    y = static_cast<float>(userPoint.y);
    z = static_cast<float>(userPoint.z);
    if (window) {
        window->showFormValues();
    }
}

std::u16string QxMakeCameraPathForm::lookGroupCaption() const {
    return mode == 2 ? u"見る点" : u"見る方向";
}

void QxMakeCameraPathForm::chooseMode(int newMode) {
    operation_.cancelPendingPick();
    mode = newMode;
    viewManager().showInteractionHelp();
}

void QxMakeCameraPathForm::refuse(const std::u16string& message) {
    lastMessage = message;
    if (showMessage) {
        showMessage(message);
    }
}

void QxMakeCameraPathForm::pressOk() {
    if (window) {
        // The window writes what is typed into the fields, then accepts.
        window->pressOk();
    } else {
        accept();
    }
}

bool QxMakeCameraPathForm::accept() {
    if (name.empty()) {
        refuse(u"名前を入力して下さい。");
        return false;
    }
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (mode == 1 && length < minimumDirectionLength) {
        refuse(u"方向は、長さが０より大きなベクトルで入力して下さい。");
        return false;
    }
    cameraPathRemembered() = {mode, x, y, z};
    operation_.makeCameraPaths();
    viewManager().resetToDefaultInteraction();
    return true;
}

void QxMakeCameraPathForm::pressCancel() { viewManager().resetToDefaultInteraction(); }

std::unique_ptr<QxMakeCameraPathDialog> makeCameraPathForm(QxMakeCameraPathHandler& operation) {
    return std::make_unique<QxMakeCameraPathForm>(operation);
}
