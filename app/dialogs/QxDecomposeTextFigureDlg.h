#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "commands/document/QxDecomposeTextFigureForm.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

// "分解の設定" (IDD 686): how texts are decomposed (radio pair 1767
// "曲線に分解" / 1816 "ポリラインに分解") and whether nested part figures are
// expanded (check box 2340). OK gives the form the controls' values; the
// form's values are remembered when the window closes, whatever the answer.
class QxDecomposeTextFigureDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxDecomposeTextFigureDlg(QxDecomposeTextFigureForm& form, QWidget* parent = nullptr);
    ~QxDecomposeTextFigureDlg() override;
    void accept() override;

private:
    QxDecomposeTextFigureForm& form_;
    QRadioButton* curves_ = nullptr;
    QRadioButton* polylines_ = nullptr;
    QCheckBox* expandParts_ = nullptr;
};

// Runs the dialog modally as a child of the main window.
using QxDecomposeTextFigureDialogRunner =
    QxFormDialogRunner<QxDecomposeTextFigureDialog, QxDecomposeTextFigureDlg,
                       QxDecomposeTextFigureForm>;
