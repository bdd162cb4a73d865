/*
 * Lays out the dialog that places a reference to a part, on top of the shared add-figure dialog.
 * The part list is not made by field(), so it is named and connected by hand here; the base's
 * writeFields then finds it by that name and selects its row.
 */
#include "app/dialogs/QxAddBlockRefDlg.h"

#include "commands/QxAddBlockRefForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxPart.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

QxAddBlockRefDlg::QxAddBlockRefDlg(QxAddBlockRefForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent) {
    using F = QxAddBlockRefForm;
    auto* parts = new QListWidget(this);
    parts->setObjectName(QString::number(F::partIndex));
    // A null part still gets an empty row, so list rows stay equal to indices in the part list.
    for (const QxPart* part : form.document().getPartList())
        parts->addItem(QString::fromStdU16String(part != nullptr ? part->name : std::u16string()));
    // writeFields also moves the current row and so emits this signal. The row then equals the
    // form's value and the comparison stops a second changeField. Row -1 means no selection.
    connect(parts, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != QxAddFigureDlg::form().intValue(QxAddBlockRefForm::partIndex))
            changeField(QxAddBlockRefForm::partIndex, row);
    });
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("参照するパーツ："), this));
    listColumn->addWidget(parts);

    auto* body = new QGridLayout;
    body->addWidget(axisGroup(QStringLiteral("原点"), {F::originX, F::originY, F::originZ}, 1670), 0, 0);
    body->addWidget(axisGroup(QStringLiteral("大きさ"), {F::sizeX, F::sizeY, F::sizeZ}, 1673), 0, 1);
    body->addWidget(
        axisGroup(QStringLiteral("傾き（回転角度）"), {F::angleX, F::angleY, F::angleZ}, 1676, true), 1, 0);
    body->addWidget(field(F::originalSize, QStringLiteral("元のパーツの\n大きさで作成")), 1, 1);
    body->addLayout(listColumn, 0, 2, 2, 1);
    setBody(body);
}
