/*
 * Fills, empties and checks the option window slots of five mesh tool forms, each slot selected by
 * its form type. All five windows open over the parent given at installation.
 */
#include "app/RegisterMeshToolWindows.h"

#include "app/QxAcceleratedOptionWindows.h"
#include "app/dialogs/QxExtendEdgesDlg.h"
#include "app/dialogs/QxShellOffsetDlg.h"
#include "app/dialogs/QxSlitDlg.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxExtendEdgesForms.h"
#include "operations/QxShellOffsetForm.h"
#include "operations/QxSlitForm.h"

void installMeshToolWindows(QWidget* dialogParent) {
    installAcceleratedOptionWindow<QxGiveThicknessForm>(dialogParent, &openGiveThicknessDlg);
    installAcceleratedOptionWindow<QxPushPartForm>(dialogParent, &openPushPartDlg);
    // The edge extension has two separate forms, one for a selection and one without, and each
    // needs its own slot and opening function.
    installAcceleratedOptionWindow<QxExtendEdgesSelectionForm>(dialogParent,
                                                               &openExtendEdgesSelectionDlg);
    installAcceleratedOptionWindow<QxExtendEdgesForm>(dialogParent, &openExtendEdgesDlg);
    installAcceleratedOptionWindow<QxSlitForm>(dialogParent, &openSlitDlg);
}

void removeMeshToolWindows() {
    // Names the forms in the reverse of the installation order; this list, the installation and
    // the check must cover the same five.
    removeOptionWindows<QxSlitForm, QxExtendEdgesForm, QxExtendEdgesSelectionForm, QxPushPartForm,
                        QxGiveThicknessForm>();
}

bool meshToolWindowsInstalled() {
    return optionWindowsInstalled<QxGiveThicknessForm, QxPushPartForm, QxExtendEdgesSelectionForm,
                                  QxExtendEdgesForm, QxSlitForm>();
}
