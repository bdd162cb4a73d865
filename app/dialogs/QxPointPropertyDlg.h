#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxPointAttributes.h"

class QWidget;

// "点の属性" (170): the point in the current user coordinate system and its
// render radius, for all selected points at once.
class QxPointPropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    // Shows the values; OK writes them back with their unchanged flags.
    QxPointPropertyDlg(QxPointAttributeValues& values, QxMaterialByColor* materials,
                       QxDocumentServices* document, QxMaterialChooser* chooser,
                       QWidget* parent = nullptr);

protected:
    bool checkOnOk() override;

private:
    QxPointAttributeValues& values_;
    float position_[3];
    float radius_;
    QxPointMixedFlags mixed_;
};

// The dialog that editPointAttributes runs.
using QxPointPropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxPointAttributeDialog, QxPointPropertyDlg,
                                 QxPointAttributeValues>;
