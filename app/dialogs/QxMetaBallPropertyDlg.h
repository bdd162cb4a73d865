#pragma once

#include "app/dialogs/QxMetaFormEdits.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMetaBallPropertyForm.h"

#include <QDialog>

#include <functional>

class Qx3DViewInputEdit;
class QxMaterialChooser;
class QWidget;

// "メタボールの属性": the controls of the ball attribute dialog, bound to a
// filled QxMetaBallPropertyForm that it edits in place. Control ids are the
// object names ("1140" ...).
class QxMetaBallPropertyDlg : public QDialog {
    Q_OBJECT

public:
    // chooser may be null: "材質..." then stays disabled.
    QxMetaBallPropertyDlg(QxMetaBallPropertyForm& form, QxDocumentServices& document,
                          QxMaterialChooser* chooser, QWidget* parent = nullptr);

    // The warp dialog run of "変形..." (the warp dialog by default).
    QxMetaWarpDialogRun warpRun;
    // Picks a colour for "変更..." from the current one; false when
    // cancelled (the colour dialog by default).
    std::function<bool(std::uint32_t current, std::uint32_t& chosen)> colourRun;

    void accept() override;

private:
    QxMetaBallPropertyForm& form_;
    QxMetaFormEdits<QxMetaBallPropertyForm> edits_;
    Qx3DViewInputEdit* radius_ = nullptr;
};

// The attribute dialog that QxMetaBallFigure::editAttributes runs, showing
// QxMetaBallPropertyDlg modally.
using QxMetaBallPropertyDialogRunner =
    QxMetaPropertyDialogRunner<QxMetaBallPropertyDialog, QxMetaBallPropertyDlg,
                               QxMetaBallPropertyForm>;
