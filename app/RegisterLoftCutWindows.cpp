/*
 * Fills, empties and checks the option window slots of five forms, each slot selected by its form
 * type. Installation gives every slot its opening function and the common dialog parent.
 */
#include "app/RegisterLoftCutWindows.h"

#include "app/QxAcceleratedOptionWindows.h"
#include "app/dialogs/QxCutLineDlg.h"
#include "app/dialogs/QxEdgeSwapDlg.h"
#include "app/dialogs/QxLoftDlg.h"
#include "app/dialogs/QxReduceTrianglesDlg.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCutLineForms.h"
#include "operations/QxEdgeSwapForm.h"
#include "operations/QxLoftForm.h"
#include "operations/QxReduceTrianglesForm.h"

void installLoftCutWindows(QWidget* dialogParent) {
    installAcceleratedOptionWindow<QxLoftForm>(dialogParent, &openLoftDlg);
    installAcceleratedOptionWindow<QxReduceTrianglesForm>(dialogParent, &openReduceTrianglesDlg);
    installAcceleratedOptionWindow<QxCutByLineForm>(dialogParent, &openCutByLineDlg);
    installAcceleratedOptionWindow<QxEdgeCutForm>(dialogParent, &openEdgeCutDlg);
    installAcceleratedOptionWindow<QxEdgeSwapForm>(dialogParent, &openEdgeSwapDlg);
}

void removeLoftCutWindows() {
    // Names the forms in the reverse of the installation order. A form added to the installation
    // belongs in this list and in the check below too; otherwise its window would stay installed
    // after removal, or its absence would go unnoticed.
    removeOptionWindows<QxEdgeSwapForm, QxEdgeCutForm, QxCutByLineForm, QxReduceTrianglesForm,
                        QxLoftForm>();
}

bool loftCutWindowsInstalled() {
    return optionWindowsInstalled<QxLoftForm, QxReduceTrianglesForm, QxCutByLineForm, QxEdgeCutForm,
                                  QxEdgeSwapForm>();
}
