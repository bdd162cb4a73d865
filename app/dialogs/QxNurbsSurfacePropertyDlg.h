#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxNurbsSurfaceAttributes.h"

class QWidget;

// "曲面の属性" (303): drawing boxes, closedness and degree per direction and
// drawing fineness of the selected surfaces.
class QxNurbsSurfacePropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxNurbsSurfacePropertyDlg(QxNurbsSurfaceAttributeValues& values, QxMaterialByColor* materials,
                              QxDocumentServices* document, QxMaterialChooser* chooser,
                              QWidget* parent = nullptr);

protected:
    bool checkOnOk() override;

private:
    QxNurbsSurfaceAttributeValues& values_;
    bool display_[3];
    bool displayMixed_;
    bool closedU_, closedV_;
    bool closedUMixed_, closedVMixed_;
    int degreeU_, degreeV_, precision_;
    bool degreeUMixed_, degreeVMixed_, precisionMixed_;
};

// The dialog that the surface attribute routine runs.
using QxNurbsSurfacePropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxNurbsSurfaceAttributeDialog, QxNurbsSurfacePropertyDlg,
                                 QxNurbsSurfaceAttributeValues>;
