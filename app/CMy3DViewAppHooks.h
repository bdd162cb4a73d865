#pragma once
// What the program installs at start-up for the figure layers, which reach
// the views and the user interface only through these: the joint-figure
// hook, the active view's camera, the displayed texture kind, the texture
// records' paint hook, the crease and cusp tools' dialog opener, one
// dialog runner per figure kind's attribute dialog and one per option dialog
// of the make-figure commands. Made by
// CMy3DViewApp::InitInstance once the main window exists; destroying it
// clears every one of them again.

#include <memory>

class CMy3DViewDoc;
class Qx3DViewManager;
class QWidget;

class QxCameraPathPropertyDialogRunner;
class QxHeightFieldPropertyDialogRunner;
class QxMetaBallPropertyDialogRunner;
class QxMetaBoxPropertyDialogRunner;
class QxMetaConePropertyDialogRunner;
class QxMetaCurvePropertyDialogRunner;
class QxMetaCylinderPropertyDialogRunner;
class QxMetaEllipsoidPropertyDialogRunner;
class QxMetaLinePropertyDialogRunner;
class QxMetaTorusPropertyDialogRunner;
class QxTextFigurePropertyDlg;
class QxMakeCurveDialogRunner;
class QxMakeHeightMapDialogRunner;
class QxMakeMeshFromSDivSurfaceDialogRunner;
class QxMakeMeshFromSurfaceDialogRunner;
class QxMakeMeshInPolylineDialogRunner;
class QxMakeMetaCurveDialogRunner;
class QxMakePolylineFromCurveDialogRunner;
class QxMakeSDivSurfaceDialogRunner;
class QxTriangleMeshPropertyDlg;
class QxFigurePropertyDialogs;
class QxCommandDialogsQt;

class CMy3DViewAppHooks {
public:
    // The dialogs open over `dialogParent`; the document gives the user
    // coordinates the dialogs show positions in.
    CMy3DViewAppHooks(CMy3DViewDoc& document, Qx3DViewManager& views, QWidget* dialogParent);
    ~CMy3DViewAppHooks();
    CMy3DViewAppHooks(const CMy3DViewAppHooks&) = delete;
    CMy3DViewAppHooks& operator=(const CMy3DViewAppHooks&) = delete;

private:
    std::unique_ptr<QxMetaBallPropertyDialogRunner> metaBall_;
    std::unique_ptr<QxMetaBoxPropertyDialogRunner> metaBox_; // also the pyramid's
    std::unique_ptr<QxMetaConePropertyDialogRunner> metaCone_;
    std::unique_ptr<QxMetaCurvePropertyDialogRunner> metaCurve_;
    std::unique_ptr<QxMetaCylinderPropertyDialogRunner> metaCylinder_;
    std::unique_ptr<QxMetaEllipsoidPropertyDialogRunner> metaEllipsoid_;
    std::unique_ptr<QxMetaLinePropertyDialogRunner> metaLine_;
    std::unique_ptr<QxMetaTorusPropertyDialogRunner> metaTorus_;
    std::unique_ptr<QxHeightFieldPropertyDialogRunner> heightField_;
    std::unique_ptr<QxCameraPathPropertyDialogRunner> cameraPath_;
    // Dialogs that run themselves, made once and shown for each edit.
    std::unique_ptr<QxTextFigurePropertyDlg> text_;
    std::unique_ptr<QxTriangleMeshPropertyDlg> triangleMesh_;
    // The option dialogs of the make-figure commands.
    std::unique_ptr<QxMakeCurveDialogRunner> makeCurve_;
    std::unique_ptr<QxMakeMeshInPolylineDialogRunner> makeMeshInPolyline_;
    std::unique_ptr<QxMakeHeightMapDialogRunner> makeHeightMap_;
    std::unique_ptr<QxMakeMetaCurveDialogRunner> makeMetaCurve_;
    std::unique_ptr<QxMakePolylineFromCurveDialogRunner> makePolyline_;
    std::unique_ptr<QxMakeMeshFromSurfaceDialogRunner> makeMeshFromSurface_;
    std::unique_ptr<QxMakeSDivSurfaceDialogRunner> makeSDivSurface_;
    std::unique_ptr<QxMakeMeshFromSDivSurfaceDialogRunner> makeMeshFromSDivSurface_;
    // Points, segments, arcs and part figures (installed while it lives).
    std::unique_ptr<QxFigurePropertyDialogs> figureProperties_;
    // The name input, message list, progress and colour windows of the
    // document commands (installed while it lives).
    std::unique_ptr<QxCommandDialogsQt> commandDialogs_;
};
