/*
 * Runs the modal property dialog for the selected triangle meshes, and supplies the swatch, colour
 * packing and button wiring that property dialogs share. run() builds a form from the caller's
 * values, loadControls() copies it into the controls, and the signal handlers report edits to the
 * form. accept() then checks the angle and reads the other controls into the form, after which
 * run() writes it back to the values. The form exists only during run(), so the handlers test
 * form_ first.
 */
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "app/controls/QxStandardMessages.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxMFCColorDialog.h"
#include "view/QxDialogMessage.h"
#include "mesh/QxTriangleMeshPropertyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ---- swatch and colour helpers -------------------------------------------------

QxMaterialSwatch::QxMaterialSwatch(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("1034"));
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(48, 20);
}

// The colour is stored even when unknown is true, so colour() still returns it while the "?" is
// shown. update() only schedules the repaint.
void QxMaterialSwatch::setSwatch(const QColor& colour, bool unknown) {
    colour_ = colour;
    unknown_ = unknown;
    update();
}

void QxMaterialSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The unknown state returns before the fill, so the colour held in colour_ never shows behind
    // the "?".
    if (unknown_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("?"));
        return;
    }
    painter.fillRect(rect(), colour_);
}

// The picker is built on the first call and handed out by reference, so assigning to the result
// replaces it for every later caller.
QxColourPicker& propertyDialogColourPicker() {
    static QxColourPicker picker = [](QWidget* parent, QColor& colour) {
        QxMFCColorDialog dialog(colour, parent);
        // On Cancel the caller's colour stays untouched; it is overwritten only after OK.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        colour = dialog.newColor();
        return true;
    };
    return picker;
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
// ignored and the result is opaque.
QColor packedToColour(std::uint32_t packed) {
    return QColor(static_cast<int>(packed & 0xFFu), static_cast<int>((packed >> 8) & 0xFFu),
                  static_cast<int>((packed >> 16) & 0xFFu));
}

// Inverse of packedToColour(): red 255, green 128, blue 0 gives 0x000080FF. The components are
// already 0 to 255, so no masks are needed; alpha is dropped.
std::uint32_t colourToPacked(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// The dialog is the QObject parent and so deletes this object. No form is bound yet, and a click
// on either button does nothing until bind() supplies one.
QxMaterialButtons::QxMaterialButtons(QDialog* dialog, QxMaterialSwatch* swatch,
                                     QPushButton* colourButton, QPushButton* materialButton)
    : QObject(dialog), dialog_(dialog), swatch_(swatch), materialButton_(materialButton) {
    connect(colourButton, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        QColor colour = packedToColour(form_->colour());
        // An empty std::function would throw when called, so it is tested first. The picker
        // changes the local colour in place, and the form hears of it only when the picker returns
        // true.
        if (propertyDialogColourPicker() && propertyDialogColourPicker()(dialog_, colour)) {
            form_->chooseColour(colourToPacked(colour));
            refresh();
        }
    });
    connect(materialButton, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr && form_->chooseMaterial())
            refresh();
    });
}

// The row comes back through the reference without a parent layout; the caller has to add it to
// the dialog's layout. The widgets already belong to the dialog.
QxMaterialButtons* QxMaterialButtons::makeColourRow(QDialog* dialog, QHBoxLayout*& row) {
    auto* swatch = new QxMaterialSwatch(dialog);
    auto* colourButton = new QPushButton(QStringLiteral("変更..."), dialog);
    colourButton->setObjectName(QStringLiteral("1031"));
    auto* materialButton = new QPushButton(QStringLiteral("材質..."), dialog);
    materialButton->setObjectName(QStringLiteral("1036"));
    row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("色："), dialog));
    row->addWidget(swatch, 1);
    row->addWidget(colourButton);
    row->addWidget(materialButton);
    return new QxMaterialButtons(dialog, swatch, colourButton, materialButton);
}

// Without a form the material button is disabled and the swatch keeps its last colour. With one,
// everything is read afresh from the form, so this has to follow each change made through it.
void QxMaterialButtons::refresh() {
    materialButton_->setEnabled(form_ != nullptr && form_->canChooseMaterial());
    if (form_ != nullptr)
        swatch_->setSwatch(packedToColour(form_->colour()), form_->showsUnknownMaterial());
}

// ---- dialog 175 ----------------------------------------------------------------

namespace {

QLabel* label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace

QxTriangleMeshPropertyDlg::QxTriangleMeshPropertyDlg(QxDocumentServices* document,
                                                     QxMaterialByColor* colours,
                                                     QxMaterialChooser* chooser, QWidget* parent)
    : QDialog(parent), document_(document), colours_(colours), chooser_(chooser) {
    setWindowTitle(QStringLiteral("三角形メッシュの属性"));

    QHBoxLayout* colourRow = nullptr;
    materialButtons_ = QxMaterialButtons::makeColourRow(this, colourRow);

    smoothShading_ = new QCheckBox(QStringLiteral("滑らかに描画"), this);
    smoothShading_->setObjectName(QStringLiteral("1087"));
    angle_ = new Qx3DViewInputEdit(this);
    angle_->setObjectName(QStringLiteral("1088"));
    drawType_ = new QComboBox(this);
    drawType_->setObjectName(QStringLiteral("1352"));
    // The item position is the drawType value itself, 0 to 3: loadControls() selects by it and
    // accept() stores it back. Reordering the entries would change what a stored value means.
    drawType_->addItems({QStringLiteral("標準"), QStringLiteral("ワイヤーフレーム"),
                         QStringLiteral("枠描画"), QStringLiteral("表面と辺")});
    autoDivision_ = new QCheckBox(QStringLiteral("レンダリング時に滑らかに自動分割"), this);
    autoDivision_->setObjectName(QStringLiteral("2164"));
    roundInward_ = new QCheckBox(QStringLiteral("内側に丸めるように分割"), this);
    roundInward_->setObjectName(QStringLiteral("2331"));
    info_ = new QPlainTextEdit(this);
    info_->setObjectName(QStringLiteral("1086"));
    info_->setReadOnly(true);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(smoothShading_);
    angleRow->addStretch();
    angleRow->addWidget(label("角度：", this));
    angleRow->addWidget(angle_);
    angleRow->addWidget(label("度", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colourRow);
    layout->addLayout(angleRow);
    layout->addWidget(label("編集画面での描画方法：", this));
    layout->addWidget(drawType_);
    layout->addWidget(autoDivision_);
    layout->addWidget(roundInward_);
    layout->addWidget(label("その他：", this));
    layout->addWidget(info_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // clicked comes from the user and not from setChecked(), so no loading_ test is needed here.
    // The first click ends the grey look of a mixed setting, and the form's enabled flags are then
    // applied again.
    connect(smoothShading_, &QCheckBox::clicked, this, [this](bool checked) {
        if (!form_)
            return;
        form_->clickSmoothShading(checked);
        setSmoothShadingGrey(false);
        updateEnabling();
    });
    // textChanged also fires for setText(), so without loading_ filling the field would be
    // reported to the form as an edit.
    connect(angle_, &QLineEdit::textChanged, this, [this] {
        if (form_ && !loading_)
            form_->editSmoothingAngle();
    });
    // Likewise emitted by setCurrentIndex(), including the -1 that stands for a mixed selection,
    // hence the loading_ test.
    connect(drawType_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (form_ && !loading_)
            form_->selectDrawType(index);
    });
    connect(autoDivision_, &QCheckBox::clicked, this, [this](bool checked) {
        if (!form_)
            return;
        form_->clickAutoDivision(checked);
        updateEnabling();
    });
    connect(roundInward_, &QCheckBox::clicked, this, [this](bool checked) {
        if (form_)
            form_->clickRoundInward(checked);
    });
}

// Defined here because the unique_ptr needs the complete form type to delete it, and the header
// only declares that type.
QxTriangleMeshPropertyDlg::~QxTriangleMeshPropertyDlg() = default;

bool QxTriangleMeshPropertyDlg::run(QxTriangleMeshAttributeValues& values) {
    form_ = std::make_unique<QxTriangleMeshPropertyForm>(values, document_, colours_, chooser_);
    loadControls();
    const bool confirmed = exec() == QDialog::Accepted;
    if (confirmed)
        form_->writeTo(values);
    // The buttons hold a reference to the form, so they are unbound before it is destroyed.
    materialButtons_->bind(nullptr);
    form_.reset();
    return confirmed;
}

// Needs a live form_. loading_ is set for the whole fill so that the angle and drawing handlers
// stay quiet.
void QxTriangleMeshPropertyDlg::loadControls() {
    loading_ = true;
    const QxTriangleMeshPropertyForm& f = *form_;
    // A mixed setting keeps its cleared look.
    smoothShading_->setChecked(!f.smoothShadingMixed && f.smoothShading);
    setSmoothShadingGrey(f.smoothShadingMixed);
    // The kind and limits are set before the text, so the field has its range from 0 to the form's
    // maximum when the value arrives.
    angle_->valueKind = QxInputEdit::NonNegativeReal;
    angle_->hasMinimum = true;
    angle_->realMinimum = 0.0;
    angle_->hasMaximum = true;
    angle_->realMaximum = QxTriangleMeshPropertyForm::maximumSmoothingAngle;
    angle_->setText(QString::fromStdString(f.getSmoothingAngleText()));
    // Index -1 leaves the combo box blank for a mixed selection.
    drawType_->setCurrentIndex(f.drawTypeMixed ? -1 : f.drawType);
    autoDivision_->setChecked(!f.autoDivisionMixed && f.autoDivisionForRendering);
    roundInward_->setChecked(!f.roundInwardMixed && f.roundInward);
    info_->setPlainText(QString::fromStdU16String(f.infoText));
    materialButtons_->bind(form_.get());
    updateEnabling();
    loading_ = false;
}

void QxTriangleMeshPropertyDlg::updateEnabling() {
    angle_->setEnabled(form_->angleEnabled);
    autoDivision_->setEnabled(form_->autoDivisionEnabled);
    roundInward_->setEnabled(form_->roundInwardEnabled);
}

// A fresh check box supplies the default palette, so clearing the grey needs no saved copy. Only
// the text colour changes; the box stays clickable.
void QxTriangleMeshPropertyDlg::setSmoothShadingGrey(bool grey) {
    QPalette p = QCheckBox().palette();
    if (grey)
        p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    smoothShading_->setPalette(p);
}

// Without a form there is nothing to read and the dialog just closes. Otherwise the angle is
// checked first, so a rejected angle returns before the other controls are copied to the form.
void QxTriangleMeshPropertyDlg::accept() {
    if (!form_) {
        QDialog::accept();
        return;
    }
    QxTriangleMeshPropertyForm& f = *form_;
    // A mixed angle is neither checked nor read, so an untouched field cannot block OK.
    if (!f.smoothingAngleMixed) {
        if (!angle_->text().trimmed().isEmpty())
            angle_->normalizeText(); // clamps to 0 .. 180 as leaving the field does
        // Returning without QDialog::accept() keeps the dialog open, with the focus on the field
        // to correct.
        if (!f.readSmoothingAngle(angle_->text().toStdString())) {
            showDialogMessage(this, numberMessage());
            angle_->setFocus();
            return;
        }
    }
    // A mixed box looks cleared, and reading it would turn "different" into "off". The mixed flags
    // of the settings below guard against the same.
    if (!f.smoothShadingMixed)
        f.smoothShading = smoothShading_->isChecked();
    // The index test also keeps -1, no entry selected, out of drawType.
    if (!f.drawTypeMixed && drawType_->currentIndex() >= 0)
        f.drawType = drawType_->currentIndex();
    if (!f.autoDivisionMixed)
        f.autoDivisionForRendering = autoDivision_->isChecked();
    if (!f.roundInwardMixed)
        f.roundInward = roundInward_->isChecked();
    QDialog::accept();
}
