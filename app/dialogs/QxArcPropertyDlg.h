#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxArcDialogRules.h"
#include "figures/basic/QxArcFigure.h"

class QWidget;

// "円弧の属性" (518): centre, start direction, normal, radius, angle and
// render radius of the selected arcs, all in the current user coordinate
// system. Start direction, normal and radius follow each other when the focus
// leaves one of their fields.
class QxArcPropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxArcPropertyDlg(QxArcAttributeValues& values, QxMaterialByColor* materials,
                     QxDocumentServices* document, QxMaterialChooser* chooser,
                     QWidget* parent = nullptr);

    const QxArcDialogFields& geometry() const { return geometry_; }

protected:
    bool checkOnOk() override;
    void fieldLeft(QLineEdit* edit) override;

private:
    QxArcAttributeValues& values_;
    QxArcDialogFields geometry_;
    float centre_[3];
    bool centreMixed_[3];
    float angle_;
    bool angleMixed_;
    float renderRadius_;
    bool renderRadiusMixed_;
    QLineEdit* startEdits_[3] = {};
    QLineEdit* normalEdits_[3] = {};
    QLineEdit* radiusEdit_ = nullptr;
};

// The dialog that editArcAttributes runs.
using QxArcPropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxArcAttributeDialog, QxArcPropertyDlg, QxArcAttributeValues>;
