#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "metaball/QxMakeMetaCurveForm.h"

#include <QDialog>

class Qx3DViewInputEdit;
class QLineEdit;
class QScrollBar;

// "曲線メタボール作成" (IDD 728), bound to a QxMakeMetaCurveForm: the visible
// radius (1143, at least 0.0001), the strength (1394), and the softness
// (1397, read-only) set by the scroll bar 1396 between "硬い" and
// "柔らかい". OK reads the fields and stays open while the form refuses them.
class QxMakeMetaCurveFromCurveDlg : public QDialog {
    Q_OBJECT

public:
    QxMakeMetaCurveFromCurveDlg(QxMakeMetaCurveForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void readFields();
    void writeFields();
    void onScroll(int action);

    QxMakeMetaCurveForm& form_;
    Qx3DViewInputEdit* radius_ = nullptr;
    Qx3DViewInputEdit* strength_ = nullptr;
    QLineEdit* softness_ = nullptr;
    QScrollBar* scroll_ = nullptr;
};

// The dialog the command body runs, showing QxMakeMetaCurveFromCurveDlg
// modally.
using QxMakeMetaCurveDialogRunner =
    QxFormDialogRunner<QxMakeMetaCurveDialog, QxMakeMetaCurveFromCurveDlg, QxMakeMetaCurveForm>;
