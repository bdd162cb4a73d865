/*
 * Installs a window for each of seventeen command forms and takes them all out again. Ten forms
 * use runner objects that are kept together in one heap block, and the installed hooks point into
 * it. The other seven are opened by plain functions that need no object here. The block must
 * therefore be made before the first hook is set and freed after the last one is cleared.
 */
#include "app/QxCommandParameterDialogs.h"

#include "app/QxAcceleratedOptionWindows.h"
#include "app/dialogs/QxBendDlg.h"
#include "app/dialogs/QxCurveInterpolationDlg.h"
#include "app/dialogs/QxDeformAxisDlg.h"
#include "app/dialogs/QxDeformDirectionDlg.h"
#include "app/dialogs/QxDeformOptionDlgs.h"
#include "app/dialogs/QxEqualizeSpacingDlg.h"
#include "app/dialogs/QxFFDDlgs.h"
#include "app/dialogs/QxMeshBooleanDlg.h"
#include "app/dialogs/QxOffsetDistanceDlg.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "app/dialogs/QxRoundCornersDlg.h"
#include "app/dialogs/QxRoundCurveSurfaceDlg.h"
#include "app/dialogs/QxRoundTriangleMeshDlg.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

namespace {

// Owns the ten runners. Their addresses are handed out at installation, so the object must stay
// where it is until the hooks are cleared.
struct Runners {
    // Every runner gets the same parent widget.
    explicit Runners(QWidget* parent)
        : offset(parent), corners(parent), curveSurface(parent), mesh(parent),
          interpolation(parent), boolean(parent), spacing(parent), axis(parent), deformAxis(parent),
          latticeFrame(parent) {}
    QxOffsetDistanceDialogRunner offset;
    QxRoundCornersDialogRunner corners;
    QxRoundCurveSurfaceDialogRunner curveSurface;
    QxRoundTriangleMeshDialogRunner mesh;
    QxCurveInterpolationDialogRunner interpolation;
    QxMeshBooleanDialogRunner boolean;
    QxEqualizeSpacingDialogRunner spacing;
    // Serves QxDeformDirectionForm; the similarly named deformAxis below is the one for
    // QxDeformAxisForm.
    QxDeformDirectionDialogRunner axis;
    QxDeformAxisDialogRunner deformAxis;
    QxFFDParamDialogRunner latticeFrame;
};

// Null before installation and again after removal.
std::unique_ptr<Runners> runners;

} // namespace

void installCommandParameterDialogs(QWidget* dialogParent) {
    // Comes first because the calls below take the addresses of its members.
    runners = std::make_unique<Runners>(dialogParent);
    installFormDialog<QxOffsetDistanceForm>(&runners->offset);
    installFormDialog<QxRoundCornersForm>(&runners->corners);
    installFormDialog<QxRoundCurveSurfaceForm>(&runners->curveSurface);
    installFormDialog<QxRoundTriangleMeshForm>(&runners->mesh);
    installFormDialog<QxCurveInterpolationForm>(&runners->interpolation);
    installFormDialog<QxMeshBooleanForm>(&runners->boolean);
    installFormDialog<QxEqualizeSpacingForm>(&runners->spacing);
    installFormDialog<QxDeformDirectionForm>(&runners->axis);
    // Takes the parent and an opener function instead of a runner, so this form has no member in
    // Runners.
    installAcceleratedOptionWindow<QxBendForm>(dialogParent, &openBendDlg);
    // The drag deformations.
    installFormDialog<QxDeformAxisForm>(&runners->deformAxis);
    installAcceleratedOptionWindow<QxShrinkForm>(dialogParent, &openShrinkDlg);
    installAcceleratedOptionWindow<QxTwistForm>(dialogParent, &openTwistDlg);
    installAcceleratedOptionWindow<QxShearForm>(dialogParent, &openShearDlg);
    installAcceleratedOptionWindow<QxTaperForm>(dialogParent, &openTaperDlg);
    installAcceleratedOptionWindow<QxSqueezeForm>(dialogParent, &openSqueezeDlg);
    // The one FFD form with a runner; the move form after it is opened by a function.
    installFormDialog<QxFFDParamForm>(&runners->latticeFrame);
    installAcceleratedOptionWindow<QxFFDMoveForm>(dialogParent, &openFFDMoveDlg);
}

void removeCommandParameterDialogs() {
    // Removal runs in the exact reverse of the installation order. The windows set through
    // installAcceleratedOptionWindow are cleared with installOptionWindow, the others with
    // installFormDialog. A form added above needs its matching line here.
    installOptionWindow<QxFFDMoveForm>(nullptr);
    installFormDialog<QxFFDParamForm>(nullptr);
    installOptionWindow<QxSqueezeForm>(nullptr);
    installOptionWindow<QxTaperForm>(nullptr);
    installOptionWindow<QxShearForm>(nullptr);
    installOptionWindow<QxTwistForm>(nullptr);
    installOptionWindow<QxShrinkForm>(nullptr);
    installFormDialog<QxDeformAxisForm>(nullptr);
    installOptionWindow<QxBendForm>(nullptr);
    installFormDialog<QxDeformDirectionForm>(nullptr);
    installFormDialog<QxEqualizeSpacingForm>(nullptr);
    installFormDialog<QxMeshBooleanForm>(nullptr);
    installFormDialog<QxCurveInterpolationForm>(nullptr);
    installFormDialog<QxRoundTriangleMeshForm>(nullptr);
    installFormDialog<QxRoundCurveSurfaceForm>(nullptr);
    installFormDialog<QxRoundCornersForm>(nullptr);
    installFormDialog<QxOffsetDistanceForm>(nullptr);
    // Has to stay last: freed any earlier, the runners would leave hooks pointing at destroyed
    // objects.
    runners.reset();
}
