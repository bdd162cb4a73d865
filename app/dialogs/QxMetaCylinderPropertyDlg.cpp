/*
 * Adds the check boxes of the two end caps to the shared rounded body of a cylinder. Each box
 * writes straight into the form when clicked, so the form must outlive the dialog, and a cancel
 * does not undo those writes here.
 */
#include "app/dialogs/QxMetaCylinderPropertyDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyle>

namespace {

// The normal colour comes from the style's standard palette, because the box's own palette may
// already be grey.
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
    // The row is made first, since buildRoundedBody takes it as its last argument.
    auto* caps = new QHBoxLayout;
    caps->addWidget(makeCap(1559, QStringLiteral("上面"), form.capTop, form.capTopVaries));
    caps->addWidget(makeCap(1560, QStringLiteral("下面"), form.capBottom, form.capBottomVaries));

    buildRoundedBody(form.visibleRadius, form.visibleRadiusVaries, form.visibleHeight,
                     form.visibleHeightVaries, form.roundingRadius, form.roundingRadiusVaries,
                     caps);
    finishLayout();
}

QCheckBox* QxMetaCylinderPropertyDlg::makeCap(int id, const QString& text, bool& value,
                                              bool& varies) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setChecked(value);
    setGrey(box, varies);
    // The first click on a grey box settles the value for all figures. With value true and varies
    // true the box starts checked and grey; a click leaves value false, varies false and the label
    // in its normal colour.
    connect(box, &QCheckBox::clicked, this, [box, &value, &varies](bool checked) {
        if (varies) {
            varies = false;
            setGrey(box, false);
        }
        value = checked;
    });
    return box;
}
