/*
 * Edits the properties of one or more height fields through a form that marks, value by value,
 * where the edited objects differ. loadControls shows such a value as empty or grey, and
 * readControls leaves it alone while the mark is set, so that OK does not overwrite it. User edits
 * and clicks are reported to the form as they happen, and the form makes the final decision in
 * accept. The runner at the end supplies the services and opens the dialog modally.
 */
#include "app/dialogs/QxHeightFieldPropertyDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Index 0, 1, 2 is X, Y, Z in each table and matches the index into the form's arrays.
constexpr int originIds[3] = {1740, 1741, 1742};
constexpr int extentIds[3] = {1158, 1160, 1162};
constexpr int angleIds[3] = {1181, 1183, 1184};

QString heightFieldRealText(double value) {
    return QString::fromStdU16String(formatReal(value, 8));
}

double readReal(const Qx3DViewInputEdit* edit) {
    return parseLeadingReal(edit->text().toStdU16String());
}

// One group of three labelled edits; label ids firstLabel + k take the axis colours.
QGroupBox* editGroup(const QString& title, const QString (&labels)[3], int firstLabel,
                     const int (&ids)[3], QxInputEdit::ValueKind kind,
                     std::array<Qx3DViewInputEdit*, 3>& edits, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(labels[k], group);
        label->setObjectName(QString::number(firstLabel + k));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new Qx3DViewInputEdit(group);
        edit->setObjectName(QString::number(ids[k]));
        edit->valueKind = kind;
        // Hands the edit back to the caller's array; the group box owns it as its parent.
        edits[std::size_t(k)] = edit;
        grid->addWidget(label, k, 0);
        grid->addWidget(edit, k, 1);
    }
    // Comes after the loop, when the three labels exist with their ids as names.
    colorAxisLabels(group);
    return group;
}

} // namespace

QxHeightFieldPropertyDlg::QxHeightFieldPropertyDlg(QxHeightFieldPropertyForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("高さマップの属性"));

    QHBoxLayout* colourRow = nullptr;
    materialButtons_ = QxMaterialButtons::makeColourRow(this, colourRow);

    drawFaces_ = new QCheckBox(QStringLiteral("編集画面で面を描画"), this);
    drawFaces_->setObjectName(QStringLiteral("1751"));
    smooth_ = new QCheckBox(QStringLiteral("滑らかに描画"), this);
    smooth_->setObjectName(QStringLiteral("1087"));
    connect(drawFaces_, &QCheckBox::clicked, this, [this](bool checked) {
        // Numbers typed so far go into the form before it handles the click.
        readControls();
        form_.clickDrawFaces(checked);
    });
    connect(smooth_, &QCheckBox::clicked, this, [this](bool checked) {
        readControls();
        form_.clickSmooth(checked);
        // A click gives all objects one common state, so the grey of a differing value is taken
        // away.
        setSmoothGrey(false);
    });

    const QString xyz[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："), QStringLiteral("Ｚ：")};
    const QString axes[3] = {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："),
                             QStringLiteral("Ｚ軸：")};
    auto* originBox =
        editGroup(QStringLiteral("原点"), xyz, 1670, originIds, QxInputEdit::Real, origin_, this);
    auto* extentBox = editGroup(QStringLiteral("大きさ"), xyz, 1673, extentIds,
                                QxInputEdit::NonNegativeReal, extents_, this);
    auto* angleBox = editGroup(QStringLiteral("傾き（回転角度）"), axes, 1676, angleIds,
                               QxInputEdit::Real, angles_, this);
    // textEdited is emitted for the user's typing but not for setText, so filling the fields in
    // loadControls is not reported as an edit. The lambdas capture k by value because they outlive
    // the loop.
    for (int k = 0; k < 3; ++k) {
        connect(origin_[std::size_t(k)], &QLineEdit::textEdited, this,
                [this, k] { form_.editOrigin(k); });
        connect(extents_[std::size_t(k)], &QLineEdit::textEdited, this,
                [this, k] { form_.editExtent(k); });
        connect(angles_[std::size_t(k)], &QLineEdit::textEdited, this,
                [this, k] { form_.editAngle(k); });
    }

    info_ = new QPlainTextEdit(this);
    info_->setObjectName(QStringLiteral("1086"));
    info_->setReadOnly(true);

    QVBoxLayout* buttons = okCancelColumn(makeOkCancelPair(this));

    auto* left = new QVBoxLayout;
    left->addLayout(colourRow);
    left->addWidget(drawFaces_);
    left->addWidget(smooth_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(originBox);
    groups->addWidget(extentBox);
    groups->addWidget(angleBox);
    left->addLayout(groups);
    left->addWidget(new QLabel(QStringLiteral("その他："), this));
    left->addWidget(info_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's preferred size, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    loadControls();
}

void QxHeightFieldPropertyDlg::loadControls() {
    for (int k = 0; k < 3; ++k) {
        const auto i = std::size_t(k);
        // A differing value is shown as an empty field, as no single number would be right for all
        // objects.
        origin_[i]->setText(form_.originDiffers[k] ? QString() : heightFieldRealText(form_.origin[k]));
        extents_[i]->setText(form_.extentDiffers[k] ? QString()
                                                    : heightFieldRealText(double(form_.extents[k])));
        angles_[i]->setText(form_.angleDiffers[k] ? QString() : heightFieldRealText(double(form_.angles[k])));
    }
    // A differing state appears as unticked and grey, which sets it apart from a plain "off".
    smooth_->setChecked(!form_.smoothDiffers && form_.smooth);
    setSmoothGrey(form_.smoothDiffers);
    drawFaces_->setChecked(!form_.drawFacesDiffers && form_.drawFaces);
    info_->setPlainText(QString::fromStdU16String(form_.infoText));
    materialButtons_->bind(&form_);
}

// Reads only values without a differs mark, since an empty field would otherwise be parsed and
// stored as a number. With originDiffers set for k = 1 only, X and Z are taken from the edits and
// origin[1] keeps its value.
void QxHeightFieldPropertyDlg::readControls() {
    for (int k = 0; k < 3; ++k) {
        const auto i = std::size_t(k);
        if (!form_.originDiffers[k])
            form_.origin[k] = readReal(origin_[i]);
        if (!form_.extentDiffers[k])
            form_.extents[k] = static_cast<float>(readReal(extents_[i]));
        if (!form_.angleDiffers[k])
            form_.angles[k] = static_cast<float>(readReal(angles_[i]));
    }
    if (!form_.smoothDiffers)
        form_.smooth = smooth_->isChecked();
    if (!form_.drawFacesDiffers)
        form_.drawFaces = drawFaces_->isChecked();
}

void QxHeightFieldPropertyDlg::setSmoothGrey(bool grey) {
    // The palette of a fresh check box brings the default colours, so calling this with false
    // removes an earlier grey.
    QPalette palette = QCheckBox().palette();
    if (grey)
        palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    smooth_->setPalette(palette);
}

// The form judges the values just read, and the dialog closes only if refusalNoneOrTold returns
// true; otherwise it stays open for correction.
void QxHeightFieldPropertyDlg::accept() {
    readControls();
    if (refusalNoneOrTold(this, form_.accept()))
        QDialog::accept();
}

bool QxHeightFieldPropertyDialogRunner::run(QxHeightFieldPropertyForm& form,
                                            QxDocumentServices& document) {
    // The services are set first because the dialog's constructor already loads from the form and
    // binds the material buttons to it.
    form.setServices(&document, colours_, chooser_);
    QxHeightFieldPropertyDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
