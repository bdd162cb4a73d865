/*
 * Fills the slots and registries through which the lower layers reach dialogs, tool windows and
 * the views, and empties them again at the end of the program. The constructor first builds the
 * dialog objects it owns, then hands out plain pointers to them, callbacks that hold the view
 * manager, and the window sets and operations installed by free functions. Later calls run from
 * those slots into the dialogs, without passing through this class again. The receivers get no
 * ownership, so the destructor empties the slots while the owned objects still exist. The
 * document, the view manager and the parent widget must outlive the object, and CMy3DViewApp's
 * destructor releases it before the frame and the document for that reason.
 */
#include "app/CMy3DViewAppHooks.h"

#include "app/RegisterCurveShapingCommands.h"
#include "app/RegisterScaleCopyOperations.h"
#include "app/RegisterSweepOperations.h"
#include "app/RegisterLoftCutWindows.h"
#include "app/RegisterDuplicationOperations.h"
#include "app/RegisterMeshToolWindows.h"
#include "app/QxAddDialogRunners.h"
#include "app/dialogs/QxDocumentCrossingsDialogs.h"
#include "app/QxCommandDialogsQt.h"
#include "app/QxCommandParameterDialogs.h"
#include "app/dialogs/QxDocumentPolylineDialogs.h"
#include "app/dialogs/QxDocumentRestructureDialogs.h"
#include "app/RegisterMotionOperations.h"
#include "app/QxDesktopComposition.h"
#include "app/dialogs/QxDocumentGroupsDialogs.h"
#include "app/dialogs/QxExchangeOptionDialogs.h"
#include "app/dialogs/QxGroupJointDlgs.h"
#include "app/dialogs/QxJointPlacementDlgs.h"
#include "app/dialogs/QxInverseKinematicsDlg.h"
#include "app/dialogs/QxJointPoseWindows.h"
#include "app/dialogs/QxDocumentSceneDialogs.h"
#include "app/dialogs/QxDocumentMaterialsDialogs.h"
#include "app/dialogs/QxDocumentHeightMapDialogs.h"
#include "app/dialogs/QxDocumentMeshEditDialogs.h"
#include "app/QxInteractionWindows.h"
#include "app/dialogs/QxNavigationDialogs.h"
#include "app/QxWalkthroughWindows.h"
#include "app/QxAnimationOutputWindows.h"
#include "app/dialogs/QxViewInfoDialogs.h"
#include "app/dialogs/QxViewHiddenLineDialogs.h"
#include "app/dialogs/QxAddArcInteractiveDlg.h"
#include "app/dialogs/QxAddTextInteractiveDlg.h"
#include "app/QxImageFileBrowser.h"
#include "interaction/QxOptionWindow.h"
#include "app/dialogs/QxCameraPathPropertyDlg.h"
#include "app/dialogs/QxFigurePropertyDialogs.h"
#include "app/dialogs/QxMeasurementWindows.h"
#include "app/dialogs/QxControlPointWindows.h"
#include "app/dialogs/QxViewToolWindows.h"
#include "app/dialogs/QxHeightFieldPropertyDlg.h"
#include "app/dialogs/QxMakeCurveDlg.h"
#include "app/dialogs/QxMakeHeightMapDlg.h"
#include "app/dialogs/QxMakeMeshFromSDivSurfaceDlg.h"
#include "app/dialogs/QxMakeMeshFromSurfaceDlg.h"
#include "app/dialogs/QxMakeMeshInPolylineDlg.h"
#include "app/dialogs/QxMakeMetaCurveFromCurveDlg.h"
#include "app/dialogs/QxMakePolylineFromCurveDlg.h"
#include "app/dialogs/QxMakeSDivSurfaceDlg.h"
#include "app/dialogs/QxMetaBallPropertyDlg.h"
#include "app/dialogs/QxMetaBoxPropertyDlg.h"
#include "app/dialogs/QxMetaConePropertyDlg.h"
#include "app/dialogs/QxMetaCurvePropertyDlg.h"
#include "app/dialogs/QxMetaCylinderPropertyDlg.h"
#include "app/dialogs/QxMetaEllipsoidPropertyDlg.h"
#include "app/dialogs/QxMetaLinePropertyDlg.h"
#include "app/dialogs/QxMetaTorusPropertyDlg.h"
#include "app/dialogs/QxSelectionDialogs.h"
#include "app/dialogs/QxSetupSDivSurfToolDlg.h"
#include "app/dialogs/QxTextFigurePropertyDlg.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "commands/document/QxLoopSurfaceFitHook.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxHeightFieldPropertyForm.h"
#include "figures/basic/QxTextFigurePropertyForm.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "interaction/QxInteractionOperations.h"
#include "interaction/QxAddArcForm.h"
#include "interaction/QxAddTextForm.h"
#include "subdivision/QxLoopSurface.h"
#include "subdivision/QxSDivToolDialog.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxViewManagerSelectionServices.h"
#include "view/QxViewToolOperations.h"
#include "app/RegisterMetaballSurfaceCommands.h"
#include "app/dialogs/QxInstalledMaterialChooser.h"
#include "app/QxAnimationCurveDialogsInstall.h"
#include "app/QxLightWindowsInstall.h"
#include "app/QxPaintWindowsInstall.h"
#include "app/QxTextureWindowsInstall.h"

namespace {

// The mouse operation of 3D painting, whose paint frame shows one texture.
constexpr int paintInteractionMode = 60;

} // namespace

// The runners are held by value in one heap block, so their addresses stay fixed from construction
// until runners_ is destroyed, which the raw pointers put in the slots depend on. The type is
// complete just in this .cpp, so the destructor of CMy3DViewAppHooks has to be defined here too:
// unique_ptr cannot delete an incomplete type.
struct CMy3DViewAppHooks::Runners {
    // Members are constructed in the order of their declaration, whatever the order of this list,
    // so keep the two alike. The chooser pointer is read once by the caller and shared by the
    // runners that take a material. The height field runner also gets the document, and the height
    // map runner gets the function that browses for an image file.
    Runners(CMy3DViewDoc& document, QWidget* dialogParent, QxMaterialChooser* chooser)
        : metaBall(dialogParent, chooser), metaBox(dialogParent, chooser),
          metaCone(dialogParent, chooser), metaCurve(dialogParent, chooser),
          metaCylinder(dialogParent, chooser), metaEllipsoid(dialogParent, chooser),
          metaLine(dialogParent, chooser), metaTorus(dialogParent, chooser),
          heightField(dialogParent, &document, chooser), cameraPath(dialogParent),
          makeCurve(dialogParent), makeMeshInPolyline(dialogParent),
          makeHeightMap(dialogParent, &browseImageFile, chooser), makeMetaCurve(dialogParent),
          makePolyline(dialogParent), makeMeshFromSurface(dialogParent),
          makeSDivSurface(dialogParent), makeMeshFromSDivSurface(dialogParent) {}

    // From here to metaTorus, the runners are reached through installedDialog, which has one slot
    // per dialog interface type. A new runner of this kind needs a member, an entry in the
    // constructor's list, an assignment in the hooks' constructor and a null in their destructor.
    QxMetaBallPropertyDialogRunner metaBall;
    QxMetaBoxPropertyDialogRunner metaBox; // also the pyramid's
    QxMetaConePropertyDialogRunner metaCone;
    QxMetaCurvePropertyDialogRunner metaCurve;
    QxMetaCylinderPropertyDialogRunner metaCylinder;
    QxMetaEllipsoidPropertyDialogRunner metaEllipsoid;
    QxMetaLinePropertyDialogRunner metaLine;
    QxMetaTorusPropertyDialogRunner metaTorus;
    // This runner and cameraPath have setter functions of their own instead of an installedDialog
    // slot, so they are set and cleared by name.
    QxHeightFieldPropertyDialogRunner heightField;
    QxCameraPathPropertyDialogRunner cameraPath;
    // From here on, the runners serve the make-figure commands. They are installed with
    // installFormDialog, where the form type picks the slot, so a runner must be paired with the
    // form it edits.
    QxMakeCurveDialogRunner makeCurve;
    QxMakeMeshInPolylineDialogRunner makeMeshInPolyline;
    QxMakeHeightMapDialogRunner makeHeightMap;
    QxMakeMetaCurveDialogRunner makeMetaCurve;
    QxMakePolylineFromCurveDialogRunner makePolyline;
    QxMakeMeshFromSurfaceDialogRunner makeMeshFromSurface;
    QxMakeSDivSurfaceDialogRunner makeSDivSurface;
    QxMakeMeshFromSDivSurfaceDialogRunner makeMeshFromSDivSurface;
};

// The initialiser list finishes the owned dialogs before the body publishes any pointer to them.
// The triangle mesh dialog takes the document twice because one object fills two of its
// parameters. commandDialogs_ is still null at this point and is made further down in the body.
CMy3DViewAppHooks::CMy3DViewAppHooks(CMy3DViewDoc& document, Qx3DViewManager& views,
                                     QWidget* dialogParent)
    : runners_(std::make_unique<Runners>(document, dialogParent, installedMaterialChooser())),
      text_(std::make_unique<QxTextFigurePropertyDlg>(dialogParent)),
      triangleMesh_(std::make_unique<QxTriangleMeshPropertyDlg>(
          &document, &document, installedMaterialChooser(), dialogParent)),
      figureProperties_(std::make_unique<QxFigurePropertyDialogs>(document, dialogParent,
                                                                  installedMaterialChooser())) {
    // Set first and cleared last, so the joint-figure hook is in place during all the other
    // installs and removals of the two bodies.
    installJointFigureHook();
    // The mouse operations' option windows and the operations the view
    // manager creates anew for persistent modes.
    installInteractionWindows(dialogParent);
    // The windows are installed before the operations are registered, and the destructor undoes
    // this the other way round. An operation is therefore never registered while its window set is
    // absent. The view tools and the selection operations below keep the same rule.
    registerInteractionOperations();
    // The zoom, pan, rotation, perspective, gaze and eye-direction tools.
    installViewToolWindows(dialogParent);
    registerViewToolOperations();
    installWalkthroughWindows(dialogParent, views);
    // The movie writer and the animation settings window (477).
    installAnimationOutputWindows(dialogParent, views);
    // The figure and part selection operations and the selection a command
    // waits for, with their dialogs.
    installSelectionDialogs(dialogParent);
    registerSelectionOperations();
    // The control-point move's dialogs.
    installControlPointWindows(dialogParent);

    // The callbacks below copy this pointer instead of referring to the local variable, so they
    // stay usable after the constructor returns. They do not keep the view manager alive, which is
    // why the destructor has to replace them.
    Qx3DViewManager* manager = &views;
    // The active view is looked up at each call, so the answer follows a change of view without a
    // new install. The result points into that view and is valid no longer than the view is; with
    // no active view it is null, which callers must expect.
    setActiveViewCameraSource([manager]() -> const QxCamera* {
        Qx3DView* view = manager->getActiveView();
        return view != nullptr ? &view->camera() : nullptr;
    });
    setDisplayedTextureKindSource(manager);
    // A texture record that exchanged textures while 3D painting runs: the
    // views show the exchanged pixels again.
    setTextureRecordPaintHook([manager] {
        // The mode is tested when the hook runs, not when it is installed. With mode 60 current
        // the textures are refreshed; with mode 28, for example, the hook does nothing.
        if (manager->currentInteractionMode() == paintInteractionMode)
            manager->refreshTextures();
    });
    // The crease and cusp tools' dialogs, placed at the views' corner.
    setSDivToolDialogOpener(
        makeSDivToolDialogOpener(dialogParent, manager, &isDwmCompositionEnabled));

    // The document itself serves as the source of user coordinates for the metaball dialogs, so
    // this slot has to be emptied before the document goes.
    setMetaBallUserCoordinates(&document);
    // installedDialog returns a reference to the slot, so a plain assignment installs the runner
    // and assigning nullptr clears it. The slot does not own the runner; runners_ does.
    installedDialog<QxMetaBallPropertyDialog>() = &runners_->metaBall;
    installedDialog<QxMetaBoxPropertyDialog>() = &runners_->metaBox;
    installedDialog<QxMetaConePropertyDialog>() = &runners_->metaCone;
    installedDialog<QxMetaCurvePropertyDialog>() = &runners_->metaCurve;
    installedDialog<QxMetaCylinderPropertyDialog>() = &runners_->metaCylinder;
    installedDialog<QxMetaEllipsoidPropertyDialog>() = &runners_->metaEllipsoid;
    installedDialog<QxMetaLinePropertyDialog>() = &runners_->metaLine;
    installedDialog<QxMetaTorusPropertyDialog>() = &runners_->metaTorus;
    // The document fills both parameters, and the destructor clears both in one call.
    setHeightFieldUserCoordinates(&document, &document);
    setHeightFieldPropertyDialog(&runners_->heightField);
    setCameraPathAttributeDialog(&runners_->cameraPath);
    setTextFigurePropertyDialog(text_.get());
    setTriangleMeshAttributeDialog(triangleMesh_.get());

    // Option dialogs of the placing operations open at the views' corner.
    const QxOptionDialogOrigin optionOrigin = [manager] {
        // Both start at 0 because optionWindowOrigin returns its result through these references,
        // which gives a defined point even if it leaves them alone. An origin of 40 and 60 becomes
        // QPoint(40, 60). The position is asked for at each call of the function, so it can follow
        // the views when they move.
        int x = 0;
        int y = 0;
        manager->optionWindowOrigin(x, y);
        return QPoint(x, y);
    };
    // The arc and text dialogs have static install functions and no member here. The destructor
    // clears them through the option-window slots of their forms, QxAddArcForm and QxAddTextForm.
    QxAddArcInteractiveDlg::install(document, installedMaterialChooser(), dialogParent,
                                    optionOrigin);
    QxAddTextInteractiveDlg::install(document, installedMaterialChooser(), dialogParent,
                                     optionOrigin);
    // The address of the composition test is passed, not its result, so the windows can ask again
    // whenever they need the answer.
    installMeasurementWindows(dialogParent, &views, &isDwmCompositionEnabled);
    installFormDialog<QxMakeCurveForm>(&runners_->makeCurve);
    installFormDialog<QxMakeMeshInPolylineForm>(&runners_->makeMeshInPolyline);
    installFormDialog<QxMakeHeightMapForm>(&runners_->makeHeightMap);
    installFormDialog<QxMakeMetaCurveForm>(&runners_->makeMetaCurve);
    installFormDialog<QxMakePolylineFromCurveForm>(&runners_->makePolyline);
    installFormDialog<QxMakeMeshFromSurfaceForm>(&runners_->makeMeshFromSurface);
    installFormDialog<QxMakeSDivSurfaceForm>(&runners_->makeSDivSurface);
    installFormDialog<QxMakeMeshFromSDivSurfaceForm>(&runners_->makeMeshFromSDivSurface);
    installCommandParameterDialogs(dialogParent);
    // The seven add-dialog installers from here to the NURBS one take no parent and have no
    // removers of their own in the destructor, which makes a single removeAddDialogs call.
    installFrameAddDialogs();
    installRoundAddDialogs();
    installSolidAddDialogs();
    installMetaballAddDialogs();
    installPolylineAddDialogs();
    installLightAddDialogs();
    installNurbsAddDialogs();
    installGroupChooserDialog();
    installDocumentRestructureDialogs(dialogParent);
    installDocumentPolylineDialogs(dialogParent);
    installDocumentGroupsDialogs();
    installDocumentCrossingsDialogs(dialogParent);
    installDocumentSceneDialogs(dialogParent);
    installDocumentMaterialsDialogs();
    installDocumentHeightMapDialogs(dialogParent);
    installNavigationDialogs(dialogParent);
    installDocumentMeshEditDialogs(dialogParent);
    installViewHiddenLineDialogs(dialogParent);
    // The object is stored in the member before its raw pointer is installed, so it has an owner
    // for as long as the slot can name it.
    commandDialogs_ = std::make_unique<QxCommandDialogsQt>(dialogParent);
    installCommandDialogs(commandDialogs_.get());
    installViewInfoDialogs(dialogParent);
    installCurveShapingDialogs(dialogParent);
    installScaleCopyOperationWindows(dialogParent);
    installMotionOperationWindows(dialogParent);
    installGroupJointDialogs(dialogParent);
    installSweepOperationWindows(dialogParent);
    installLoftCutWindows(dialogParent);
    installMeshToolWindows(dialogParent);
    installJointPlacementWindows(dialogParent);
    installInverseKinematicsWindow(dialogParent);
    // The joint posing operations' windows.
    installJointPoseWindows(dialogParent);
    // The Loop-surface fit of "三角形メッシュにループ曲面をフィット".
    installLoopSurfaceFitHook(&fitLoopSurfaceToMesh);
    // The duplication operations' windows.
    installDuplicationOperationWindows(dialogParent);
    // The metaball approximation dialog (277).
    installMetaballSurfaceDialogs(dialogParent);
    // The exchange formats' option dialogs behind the open dialog's
    // "設定..." and the list of images a read could not load (749).
    installExchangeOptionDialogs(dialogParent);
    // The light property, scene image and edit-light direction windows.
    installLightWindows(dialogParent, views);
    // The texture placement window (206) of mode 28.
    installTextureWindows(dialogParent, views);
    // The animation editor's curve dialogs (496, 716, 715).
    installAnimationCurveDialogWindows(dialogParent);
    // The 3D painting windows (262, 278) of mode 60 and command 33007.
    installPaintWindows(dialogParent, views);
}

// The body runs before the members are destroyed, so each slot that names an owned dialog is
// emptied while that dialog still exists. The order follows the constructor backwards in the main,
// though not call for call. A window set added to the constructor needs its counterpart here,
// since destroying the members does not undo what the free functions installed.
CMy3DViewAppHooks::~CMy3DViewAppHooks() {
    removePaintWindows();
    removeAnimationCurveDialogWindows();
    removeTextureWindows();
    removeLightWindows();
    removeExchangeOptionDialogs();
    removeMetaballSurfaceDialogs();
    removeDuplicationOperationWindows();
    // An empty function clears this hook; there is no separate remove function for it.
    installLoopSurfaceFitHook({});
    removeJointPoseWindows();
    removeInverseKinematicsWindow();
    removeJointPlacementWindows();
    removeLoftCutWindows();
    removeMeshToolWindows();
    removeSweepOperationWindows();
    removeGroupJointDialogs();
    removeMotionOperationWindows();
    removeScaleCopyOperationWindows();
    removeCurveShapingDialogs();
    removeViewInfoDialogs();
    // commandDialogs_ is destroyed after this body ends, so the slot is emptied first and never
    // points to a deleted object.
    installCommandDialogs(nullptr);
    removeDocumentHeightMapDialogs();
    removeNavigationDialogs();
    removeDocumentMeshEditDialogs();
    removeViewHiddenLineDialogs();
    removeDocumentMaterialsDialogs();
    removeDocumentSceneDialogs();
    removeDocumentGroupsDialogs();
    removeAddDialogs();
    removeDocumentPolylineDialogs();
    removeDocumentRestructureDialogs();
    removeDocumentCrossingsDialogs();
    removeCommandParameterDialogs();
    // The form type selects the slot, so these eight calls must name the same forms as the
    // installs in the constructor.
    installFormDialog<QxMakeMeshFromSDivSurfaceForm>(nullptr);
    installFormDialog<QxMakeSDivSurfaceForm>(nullptr);
    installFormDialog<QxMakeMeshFromSurfaceForm>(nullptr);
    installFormDialog<QxMakePolylineFromCurveForm>(nullptr);
    installFormDialog<QxMakeMetaCurveForm>(nullptr);
    installFormDialog<QxMakeHeightMapForm>(nullptr);
    installFormDialog<QxMakeMeshInPolylineForm>(nullptr);
    installFormDialog<QxMakeCurveForm>(nullptr);

    removeControlPointWindows();
    // Operations go before their dialogs here, and likewise for the view tools and the mouse
    // operations below, which mirrors the order in which they were set up.
    removeSelectionOperations();
    removeSelectionDialogs();
    removeMeasurementWindows();
    removeViewToolOperations();
    removeViewToolWindows();
    removeAnimationOutputWindows();
    removeWalkthroughWindows();
    removeInteractionOperations();
    removeInteractionWindows();
    // An empty opener clears the slot filled by the interactive dialog's install function, and
    // with it the copies of the document pointer and the origin callback that the slot may hold.
    installOptionWindow<QxAddTextForm>({});
    installOptionWindow<QxAddArcForm>({});
    setTriangleMeshAttributeDialog(nullptr);
    setTextFigurePropertyDialog(nullptr);
    setCameraPathAttributeDialog(nullptr);
    setHeightFieldPropertyDialog(nullptr);
    setHeightFieldUserCoordinates(nullptr, nullptr);
    // The eight metaball slots are set to null one by one because each interface type has its own.
    // Leaving one out would keep a pointer into runners_ after its memory is freed.
    installedDialog<QxMetaTorusPropertyDialog>() = nullptr;
    installedDialog<QxMetaLinePropertyDialog>() = nullptr;
    installedDialog<QxMetaEllipsoidPropertyDialog>() = nullptr;
    installedDialog<QxMetaCylinderPropertyDialog>() = nullptr;
    installedDialog<QxMetaCurvePropertyDialog>() = nullptr;
    installedDialog<QxMetaConePropertyDialog>() = nullptr;
    installedDialog<QxMetaBoxPropertyDialog>() = nullptr;
    installedDialog<QxMetaBallPropertyDialog>() = nullptr;
    setMetaBallUserCoordinates(nullptr);

    // This and the next three calls drop what was given the view manager's pointer. They must run
    // while the view manager still exists, or a late camera, texture or tool request could reach a
    // destroyed object.
    setSDivToolDialogOpener(nullptr);
    setTextureRecordPaintHook(nullptr);
    setDisplayedTextureKindSource(nullptr);
    setActiveViewCameraSource(nullptr);
    setJointFigureHook(nullptr);
}
