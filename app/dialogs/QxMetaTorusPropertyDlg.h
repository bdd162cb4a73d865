#pragma once

#include "app/dialogs/QxMetaKindPropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMetaTorusPropertyForm.h"

// "トーラスメタボールの属性": the shared rows plus the visible inner (1451)
// and outer (1452) radii and the angles. OK refuses an inner radius above the
// outer one with a message and stays open.
class QxMetaTorusPropertyDlg : public QxMetaKindPropertyDlg {
    Q_OBJECT

public:
    QxMetaTorusPropertyDlg(QxMetaTorusPropertyForm& form, QxDocumentServices& document,
                           QxMaterialChooser* chooser, QWidget* parent = nullptr);

protected:
    QWidget* refusalFocus() const override { return outer_; }

private:
    QWidget* outer_ = nullptr;
};

// The dialog that QxMetaTorusFigure::editAttributes runs, showing
// QxMetaTorusPropertyDlg modally.
using QxMetaTorusPropertyDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaTorusPropertyDialog, QxMetaTorusPropertyDlg,
                               QxMetaTorusPropertyForm>;
