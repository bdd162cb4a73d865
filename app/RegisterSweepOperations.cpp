/*
 * Installs three option windows and one amounts dialog, which goes into a command hook instead of
 * a form slot. Removal and the installed check cover both kinds.
 */
#include "app/RegisterSweepOperations.h"

#include "app/QxAcceleratedOptionWindows.h"
#include "app/dialogs/QxExtendLineDlg.h"
#include "app/dialogs/QxLinearExtrudeDlg.h"
#include "app/dialogs/QxRevolveDlg.h"
#include "app/dialogs/QxSurfaceEdgeExtrudeDlg.h"
#include "commands/nurbs/QxSurfaceEdgeExtrudeHook.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxExtendLineForm.h"
#include "operations/QxLinearExtrudeForm.h"
#include "operations/QxRevolveForm.h"

void installSweepOperationWindows(QWidget* dialogParent) {
    installAcceleratedOptionWindow<QxLinearExtrudeForm>(dialogParent, &openLinearExtrudeDlg);
    installAcceleratedOptionWindow<QxRevolveForm>(dialogParent, &openRevolveDlg);
    installAcceleratedOptionWindow<QxExtendLineForm>(dialogParent, &openExtendLineDlg);
    // The two amounts are passed by reference, so the dialog can hand values back through them,
    // and its bool result goes to the hook's caller. The lambda keeps the raw parent pointer, so
    // the parent must live until the hook is emptied.
    installSurfaceEdgeExtrudeDialog([dialogParent](float& inward, float& upward) {
        return runSurfaceEdgeExtrudeDlg(dialogParent, inward, upward);
    });
}

void removeSweepOperationWindows() {
    installSurfaceEdgeExtrudeDialog({});
    removeOptionWindows<QxExtendLineForm, QxRevolveForm, QxLinearExtrudeForm>();
}

bool sweepOperationWindowsInstalled() {
    return optionWindowsInstalled<QxLinearExtrudeForm, QxRevolveForm, QxExtendLineForm>() &&
           isSurfaceEdgeExtrudeDialogInstalled();
}
