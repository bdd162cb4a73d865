/*
 * Builds the torus dialog's body on top of the general figure dialog: the centre placement sits
 * above four rows, each pairing a label with the identifier of the form field it edits.
 */
#include "app/dialogs/QxAddTorusDlg.h"

#include "commands/solids/QxAddTorusForm.h"


QxAddTorusDlg::QxAddTorusDlg(QxAddTorusForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddTorusForm;
    setBody(placementAboveFields(QStringLiteral("中心"), {{QStringLiteral("内径："), F::inner},
                                          {QStringLiteral("外径："), F::outer},
                                          {QStringLiteral("分割数（大きい円）："), F::ringCount},
                                          {QStringLiteral("分割数（小さい円）："), F::tubeCount}}));
}
