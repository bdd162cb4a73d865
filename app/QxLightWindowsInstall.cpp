/*
 * Connects the light dialogs and the edit-light operation to their registries and keeps the
 * objects behind them alive. Installation builds one set on the heap and registers pointers to its
 * members; removal withdraws these pointers and then destroys the set. While the operation runs,
 * its handler works through the set's edit light, which passes angles and directions on to the
 * view manager's views and camera frames.
 */
#include "app/QxLightWindowsInstall.h"

#include "app/QxImageFileBrowser.h"
#include "app/dialogs/QxEditLightDirectionDlg.h"
#include "app/dialogs/QxLightPropertyDlg.h"
#include "app/dialogs/QxSetupSceneImageDlgs.h"
#include "interaction/QxInteractionFactories.h"
#include "materials/lights/QxEditLightDirectionHandler.h"
#include "materials/lights/QxEditLightViews.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <memory>

namespace {

// The edit light of the view manager's views and camera frames.
class QxViewManagerEditLight : public QxEditLightViews {
public:
    explicit QxViewManagerEditLight(Qx3DViewManager& views) : views_(views) {}

    // The main view's engine decides; the manager's own flag answers only when there is no main
    // view or it has no engine.
    bool lightFollowsView() const override {
        Qx3DView* main = views_.getMainView();
        if (main != nullptr && main->engine != nullptr)
            return main->engine->isHeadlight();
        return views_.editHeadlight;
    }
    void mainLightAngles(double& angleY, double& angleZ) const override {
        Qx3DView* main = views_.getMainView();
        // The numbered fields run the other way round from the parameters: angle 2 is the Y angle
        // and angle 1 the Z angle. Without a main view the result is Y -45 and Z 0.
        angleY = main != nullptr ? main->editLightAngle2 : -45.0;
        angleZ = main != nullptr ? main->editLightAngle1 : 0.0;
    }
    // The views take the Z angle first, then Y, the reverse of this method's parameters. Views
    // without an engine are skipped.
    void setEveryLight(double angleY, double angleZ, const Qx3DPoint& direction) override {
        // Each view turns its engine's light by the same angles (single
        // precision); the camera frames take the direction itself.
        for (Qx3DView* view : views_.getEditingViews())
            if (view != nullptr && view->engine != nullptr)
                view->setEditLightDirection(angleZ, angleY);
        for (QxCameraFrameView* frame : views_.cameraViews())
            frame->engine().setLightDirection(direction.x, direction.y, direction.z);
    }
    // Without an engine nothing is stored either, so the kept angles change only together with the
    // engine's light. mainLightAngles reads them back from the same two fields.
    void setMainLight(double angleY, double angleZ, const Qx3DPoint& direction) override {
        Qx3DView* main = views_.getMainView();
        if (main == nullptr || main->engine == nullptr)
            return;
        main->editLightAngle1 = angleZ;
        main->editLightAngle2 = angleY;
        main->engine->setLightDirection(static_cast<float>(direction.x),
                                        static_cast<float>(direction.y),
                                        static_cast<float>(direction.z));
    }
    // The pointer leads into the main view and is valid only as long as that view.
    const QxCamera* mainCamera() const override {
        Qx3DView* main = views_.getMainView();
        return main != nullptr ? &main->camera() : nullptr;
    }
    void redrawAll() override { views_.redraw(false); }
    Qx3DViewManager& viewManager() const { return views_; }

private:
    // Held by reference, so the manager must outlive the installed set; removal still calls it.
    Qx3DViewManager& views_;
};

// The registries hold addresses of these members, so the set must stay in place until
// removeLightWindows has withdrawn them.
struct QxLightWindowSet {
    QxLightWindowSet(QWidget* parent, Qx3DViewManager& views)
        : properties(parent), background(parent, &browseImageFile),
          skySphere(parent, &browseImageFile), editLight(views) {}
    QxLightPropertyDialogs properties;
    QxSetupBkImageDialogRunner background;
    QxSetupSkySphereDialogRunner skySphere;
    QxViewManagerEditLight editLight;
};

// Null while nothing is installed, which is what lightWindowsInstalled tests.
std::unique_ptr<QxLightWindowSet>& installedLightWindows() {
    static std::unique_ptr<QxLightWindowSet> set;
    return set;
}

} // namespace

void installLightWindows(QWidget* dialogParent, Qx3DViewManager& views) {
    auto& set = installedLightWindows();
    // The set comes first because the registrations below take the addresses of its members.
    set = std::make_unique<QxLightWindowSet>(dialogParent, views);
    setLightDialogs(&set->properties);
    installFormDialog<QxBackgroundImageForm>(&set->background);
    installFormDialog<QxSkySphereImageForm>(&set->skySphere);
    installOptionWindow<QxEditLightDirectionForm>([dialogParent](QxEditLightDirectionForm& form) {
        return openEditLightDirectionDlg(form, dialogParent);
    });
    // The factory captures this pointer by value; each start of the mode gets a new handler over
    // the same edit light.
    QxEditLightViews* editLight = &set->editLight;
    registerInteractionFactory(QxEditLightDirectionHandler::mode,
                               [editLight](QxViewManagerServices& viewManager) {
                                   return std::make_unique<QxEditLightDirectionHandler>(
                                       viewManager, *editLight);
                               });
}

void removeLightWindows() {
    auto& set = installedLightWindows();
    // A second removal, or one without an installation, does nothing.
    if (!set)
        return;
    // A running mode 25 ends while the views it turns still exist.
    Qx3DViewManager& views = set->editLight.viewManager();
    if (views.currentInteractionMode() == QxEditLightDirectionHandler::mode)
        views.resetToDefaultInteraction();
    registerInteractionFactory(QxEditLightDirectionHandler::mode, nullptr);
    installOptionWindow<QxEditLightDirectionForm>(nullptr);
    installFormDialog<QxSkySphereImageForm>(nullptr);
    installFormDialog<QxBackgroundImageForm>(nullptr);
    // Cleared only if the registered dialogs are still this set's own, so dialogs registered by
    // others since then stay.
    if (getLightDialogs() == &set->properties)
        setLightDialogs(nullptr);
    // Last, since the registrations withdrawn above pointed into the set.
    set.reset();
}

bool lightWindowsInstalled() {
    return installedLightWindows() != nullptr;
}
