#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxNurbsCurveAttributes.h"

class QCheckBox;
class QWidget;

// "曲線の属性" (302): drawing boxes, closedness, drawing fineness, degree and
// render radius of the selected curves.
class QxNurbsCurvePropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxNurbsCurvePropertyDlg(QxNurbsCurveAttributeValues& values, QxMaterialByColor* materials,
                            QxDocumentServices* document, QxMaterialChooser* chooser,
                            QWidget* parent = nullptr);

protected:
    bool checkOnOk() override;

private:
    // One of the two drawing boxes stays checked.
    void keepOneDrawingBox(bool polygonClicked);

    QxNurbsCurveAttributeValues& values_;
    bool showCurve_;
    bool showPolygon_;
    bool displayMixed_;
    bool closed_;
    bool closedMixed_;
    int precision_;
    bool precisionMixed_;
    int degree_;
    bool degreeMixed_;
    float radius_;
    bool radiusMixed_;
};

// The dialog that the curve attribute routine runs.
using QxNurbsCurvePropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxNurbsCurveAttributeDialog, QxNurbsCurvePropertyDlg,
                                 QxNurbsCurveAttributeValues>;
