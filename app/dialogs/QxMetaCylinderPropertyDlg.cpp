#include "app/dialogs/QxMetaCylinderPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace {

constexpr double smallestSize = 0.001;

void setGrey(QCheckBox* box, bool grey) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText,
                     grey ? QColor(128, 128, 128)
                          : box->style()->standardPalette().color(QPalette::WindowText));
    box->setPalette(palette);
}

} // namespace

QxMetaCylinderPropertyDlg::QxMetaCylinderPropertyDlg(QxMetaCylinderPropertyForm& form,
                                                     QxDocumentServices& document,
                                                     QxMaterialChooser* chooser, QWidget* parent)
    : QxMetaKindPropertyDlg(form, document, chooser, QStringLiteral("円柱メタボールの属性"),
                            parent) {
    Qx3DViewInputEdit* radius = makeSizeEdit(this, 1143, smallestSize);
    Qx3DViewInputEdit* height = makeSizeEdit(this, 1121, smallestSize);
    Qx3DViewInputEdit* rounding = makeSizeEdit(this, 1445, smallestSize);
    bind(radius, form.visibleRadius, &form.visibleRadiusVaries);
    bind(height, form.visibleHeight, &form.visibleHeightVaries);
    bind(rounding, form.roundingRadius, &form.roundingRadiusVaries);

    auto* caps = new QHBoxLayout;
    caps->addWidget(makeCap(1559, QStringLiteral("上面"), form.capTop, form.capTopVaries));
    caps->addWidget(makeCap(1560, QStringLiteral("下面"), form.capBottom, form.capBottomVaries));

    QGridLayout* grid = body();
    grid->addWidget(makeCentreGroup(), 0, 0, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("半径：")), 0, 1);
    grid->addWidget(radius, 0, 2);
    grid->addWidget(rightLabel(QStringLiteral("高さ：")), 1, 1);
    grid->addWidget(height, 1, 2);
    grid->addLayout(caps, 2, 1, 1, 2);
    grid->addWidget(makeAngleGroup(1673), 3, 0, 3, 1);
    grid->addWidget(rightLabel(QStringLiteral("丸みの大きさ：")), 3, 1);
    grid->addWidget(rounding, 3, 2);
    grid->addWidget(rightLabel(QStringLiteral("強度：")), 4, 1);
    grid->addWidget(weightEdit(), 4, 2);
    finishLayout();
}

QCheckBox* QxMetaCylinderPropertyDlg::makeCap(int id, const QString& text, bool& value,
                                              bool& varies) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setChecked(value);
    setGrey(box, varies);
    connect(box, &QCheckBox::clicked, this, [box, &value, &varies](bool checked) {
        if (varies) {
            varies = false;
            setGrey(box, false);
        }
        value = checked;
    });
    return box;
}

bool QxMetaCylinderPropertyDialogRunner::run(QxMetaCylinderPropertyForm& form,
                                             QxDocumentServices& document) {
    QxMetaCylinderPropertyDlg dialog(form, document, chooser_, parent_);
    return dialog.exec() == QDialog::Accepted;
}
