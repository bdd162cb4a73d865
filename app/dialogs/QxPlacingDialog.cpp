#include "app/dialogs/QxPlacingDialog.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxPlacingForm.h"
#include "mesh/QxTriangleMeshPropertyForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

QxDialogOpenHook& placingDialogOpenHook() {
    static QxDialogOpenHook hook;
    return hook;
}

QxPlacingDialog::QxPlacingDialog(QxPlacingForm& form, int dialogId, const QString& caption,
                                 QWidget* owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::Tool), form_(&form) {
    setObjectName(QString::number(dialogId));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    mainLayout_ = new QVBoxLayout(this);
    mainLayout_->setSizeConstraint(QLayout::SetFixedSize);
    compactLayout_ = new QVBoxLayout;
    mainLayout_->addLayout(compactLayout_);
    fullPart_ = new QWidget(this);
    fullPart_->setObjectName(QStringLiteral("1065"));
    fullLayout_ = new QVBoxLayout(fullPart_);
    fullLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->addWidget(fullPart_);

    // The colour row with the collapse button.
    auto* colourRow = new QHBoxLayout;
    swatch_ = new QxMaterialSwatch(this);
    auto* colourButton = makeButton(QStringLiteral("変更..."), 1031);
    materialButton_ = makeButton(QStringLiteral("材質..."), 1036);
    collapseButton_ = new QxIconToggleButton(this);
    collapseButton_->setObjectName(QStringLiteral("1061"));
    colourRow->addWidget(new QLabel(QStringLiteral("色："), this));
    colourRow->addWidget(swatch_, 1);
    colourRow->addWidget(colourButton);
    colourRow->addWidget(materialButton_);
    colourRow->addWidget(collapseButton_);
    compactLayout_->addLayout(colourRow);

    connect(colourButton, &QPushButton::clicked, this, [this] {
        if (detached_ || !readBeforeMaterial())
            return;
        QColor colour = packedToColour(form_->materialColour());
        if (propertyDialogColourPicker() && propertyDialogColourPicker()(this, colour) &&
            !detached_) {
            form_->chooseColour(colourToPacked(colour));
            refreshSwatch();
        }
    });
    connect(materialButton_, &QPushButton::clicked, this, [this] {
        if (detached_ || !readBeforeMaterial())
            return;
        if (form_->chooseMaterial())
            refreshSwatch();
    });
    connect(collapseButton_, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        form_->toggleCollapsed();
        applyCollapsed();
    });
    form_->fieldReader = [this] { return readFormValues(); };
}

QxPlacingDialog::~QxPlacingDialog() = default;

void QxPlacingDialog::open(int left, int top) {
    colorAxisLabels(this);
    if (placingDialogOpenHook())
        placingDialogOpenHook()(this);
    showFormValues();
    applyCollapsed();
    move(left, top);
    show();
    update();
}

void QxPlacingDialog::applyCollapsed() {
    const bool collapsed = form_->collapsed;
    fullPart_->setVisible(!collapsed);
    collapseButton_->setState(collapsed);
    adjustSize();
}

void QxPlacingDialog::refreshSwatch() {
    if (detached_)
        return;
    swatch_->setSwatch(packedToColour(form_->materialColour()), false);
    materialButton_->setEnabled(form_->canChooseMaterial());
}

bool QxPlacingDialog::readBeforeMaterial() {
    return !form_->readsFieldsBeforeMaterial || readFormValues();
}

void QxPlacingDialog::showFormValues() {
    if (detached_)
        return;
    loading_ = true;
    loadControls();
    loading_ = false;
    refreshSwatch();
}

bool QxPlacingDialog::readFormValues() {
    return !detached_ && readControls();
}

void QxPlacingDialog::pressOk() {
    if (!detached_)
        form_->ok(); // may end the operation: nothing is touched after it
}

void QxPlacingDialog::accept() {
    pressOk();
}

void QxPlacingDialog::reject() {
    if (!detached_)
        form_->cancel();
}

void QxPlacingDialog::focusField(int controlId) {
    if (detached_)
        return;
    if (auto* field = findChild<QWidget*>(QString::number(controlId))) {
        activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
}

void QxPlacingDialog::detach() {
    if (detached_)
        return;
    form_->fieldReader = nullptr;
    detached_ = true;
    form_ = nullptr;
}

Qx3DViewInputEdit* QxPlacingDialog::addNumberField(QGridLayout* grid, int row,
                                                   const QString& label, int controlId,
                                                   bool nonNegative, int axisLabelId) {
    auto* text = new QLabel(label, grid->parentWidget());
    if (axisLabelId != 0)
        text->setObjectName(QString::number(axisLabelId));
    auto* edit = new Qx3DViewInputEdit(grid->parentWidget());
    edit->setObjectName(QString::number(controlId));
    edit->valueKind = nonNegative ? QxInputEdit::NonNegativeReal : QxInputEdit::Real;
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QPushButton* QxPlacingDialog::makeButton(const QString& text, int controlId) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(controlId));
    button->setAutoDefault(false);
    return button;
}

void QxPlacingDialog::addEndButtons(const QString& okText, const QString& cancelText) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = makeButton(okText, 1);
    row->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    if (!cancelText.isEmpty()) {
        QPushButton* cancel = makeButton(cancelText, 2);
        row->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }
    compactLayout_->addLayout(row);
}

void QxPlacingDialog::writeNumber(Qx3DViewInputEdit* edit, double value) {
    char buffer[40];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    edit->setText(error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer))
                                       : QStringLiteral("0"));
}

bool QxPlacingDialog::readNumber(Qx3DViewInputEdit* edit, double& value) {
    double parsed = 0.0;
    if (!parseFormReal(edit->text().toStdString(), parsed))
        return false;
    if (edit->valueKind == QxInputEdit::NonNegativeReal && parsed < 0.0)
        return false;
    value = parsed;
    return true;
}

float QxPlacingDialog::readRadius(Qx3DViewInputEdit* edit) {
    double parsed = 0.0;
    if (!parseFormReal(edit->text().toStdString(), parsed))
        return std::nanf("");
    return static_cast<float>(parsed);
}

// ---- the window the operation holds ----------------------------------------------

namespace {

class QxPlacingWindow : public QxOptionWindow {
public:
    explicit QxPlacingWindow(QxPlacingDialog* dialog) : dialog_(dialog) {}
    ~QxPlacingWindow() override {
        if (!dialog_)
            return;
        dialog_->detach();
        dialog_->hide();
        dialog_->deleteLater();
    }
    void pressOk() override {
        if (dialog_)
            dialog_->pressOk();
    }
    void showFormValues() override {
        if (dialog_)
            dialog_->showFormValues();
    }
    void focusField(int controlId) override {
        if (dialog_)
            dialog_->focusField(controlId);
    }

private:
    QPointer<QxPlacingDialog> dialog_;
};

} // namespace

std::unique_ptr<QxOptionWindow> makePlacingWindow(QxPlacingDialog* dialog) {
    return std::make_unique<QxPlacingWindow>(dialog);
}
