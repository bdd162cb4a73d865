#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "subdivision/QxSDivSurfaceAttributes.h"

class QCheckBox;
class QGroupBox;
class QWidget;

// "細分割曲面の属性" (402): drawing boxes, smoothing, drawing fineness and
// the mirrored shape of the selected subdivision surfaces.
class QxSDivSurfacePropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxSDivSurfacePropertyDlg(QxSDivSurfaceAttributeValues& values, QxMaterialByColor* materials,
                             QxDocumentServices* document, QxMaterialChooser* chooser,
                             QWidget* parent = nullptr);

private:
    bool checkOnOk() override;
    // The mirror's controls follow its box (unless the box is mixed).
    void enableMirrorControls();

    QxSDivSurfaceAttributeValues& values_;
    QxSDivSurfaceMixedFlags mixed_;
    bool display_[3];
    bool smooth_;
    int level_;
    bool mirror_;
    bool connectRim_;
    float point_[3];
    float direction_[3];
    QCheckBox* mirrorBox_ = nullptr;
    std::vector<QWidget*> mirrorControls_;
};

// The dialog that the subdivision surface attribute routine runs.
using QxSDivSurfacePropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxSDivSurfaceAttributeDialog, QxSDivSurfacePropertyDlg,
                                 QxSDivSurfaceAttributeValues>;
