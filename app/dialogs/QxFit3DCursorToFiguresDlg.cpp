/*
 * Shows the form's mode as one of two radio buttons and writes the checked one back in done, which
 * both accept and reject go through.
 */
#include "app/dialogs/QxFit3DCursorToFiguresDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

QxFit3DCursorToFiguresDlg::QxFit3DCursorToFiguresDlg(QxFit3DCursorForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("三次元カーソルを図形にフィット"), parent, 712) {
    // The mode serves as the index of the choice; anything but alignWithAxes shows as
    // alignWithFigures.
    rows_.checkChoice(QxFit3DCursorForm::modesId, form_.mode == QxFit3DCursorForm::alignWithAxes
                                                      ? QxFit3DCursorForm::alignWithAxes
                                                      : QxFit3DCursorForm::alignWithFigures);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(rows_.layout(), 1);
    layout->addLayout(makeOkCancelColumn(this, QStringLiteral("キャンセル")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QxFit3DCursorToFiguresDlg::done(int result) {
    // With no button checked the index is -1, which falls back to alignWithFigures.
    form_.mode = rows_.checkedChoice(QxFit3DCursorForm::modesId) == QxFit3DCursorForm::alignWithAxes
                     ? QxFit3DCursorForm::alignWithAxes
                     : QxFit3DCursorForm::alignWithFigures;
    QDialog::done(result);
}
