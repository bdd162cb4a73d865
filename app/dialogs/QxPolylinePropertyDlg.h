/*
 * Declares the polyline attribute dialog, which works on copies of the caller's values until OK,
 * and the runner alias that shows it modally.
 */
#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/basic/QxPolylineAttributes.h"

class QWidget;

// "ポリラインの属性" (187): vertex drawing and render radius of the selected
// polylines.
class QxPolylinePropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxPolylinePropertyDlg(QxPolylineAttributeValues& values, QxMaterialByColor* materials,
                          QxDocumentServices* document, QxMaterialChooser* chooser,
                          QWidget* parent = nullptr);

protected:
    bool checkOnOk() override;

private:
    // Held by reference, so the caller's values must outlive the dialog. The members below are the
    // copies the controls work on, and checkOnOk carries them back.
    QxPolylineAttributeValues& values_;
    bool drawVertices_;
    bool drawVerticesMixed_;
    float radius_;
    bool radiusMixed_;
};

// The dialog that editPolylineAttributes runs.
using QxPolylinePropertyDialogRunner =
    QxFigurePropertyDialogRunner<QxPolylineAttributeDialog, QxPolylinePropertyDlg,
                                 QxPolylineAttributeValues>;
