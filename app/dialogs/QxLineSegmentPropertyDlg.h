#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxLineSegmentAttributes.h"

class QWidget;

// "線分の属性" (171): the segments' ends in the current user coordinate
// system and their render radius.
class QxLineSegmentPropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxLineSegmentPropertyDlg(QxLineSegmentAttributeValues& values, QxMaterialByColor* materials,
                             QxDocumentServices* document, QxMaterialChooser* chooser,
                             QWidget* parent = nullptr);

protected:
    bool checkOnOk() override;

private:
    QxLineSegmentAttributeValues& values_;
    double start_[3];
    double end_[3];
    float radius_;
    QxLineSegmentMixedFlags mixed_;
};

// The dialog that editLineSegmentAttributes runs.
using QxLineSegmentPropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxLineSegmentAttributeDialog, QxLineSegmentPropertyDlg,
                                 QxLineSegmentAttributeValues>;
