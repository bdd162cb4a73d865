/*
 * Provides the shared frame between a placing form and the controls a subclass adds. Values travel
 * to the controls through showFormValues() and loadControls(), and back through readFormValues()
 * and readControls(); the form can start a read itself through the fieldReader callback set here.
 * OK and Cancel are passed to the form, which may end the operation and detach the dialog in the
 * middle of a call. Code that runs after such a call therefore tests detached_ before it touches
 * form_ again.
 */
#include "app/dialogs/QxPlacingDialog.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "interaction/QxPlacingForm.h"
#include "mesh/QxTriangleMeshPropertyForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

// A function-local static exists from its first use, so the hook can be installed before any
// dialog is made. Callers assign through the returned reference.
QxDialogOpenHook& placingDialogOpenHook() {
    static QxDialogOpenHook hook;
    return hook;
}

QxPlacingDialog::QxPlacingDialog(QxPlacingForm& form, int dialogId, const QString& caption,
                                 QWidget* owner)
    : QxOptionDialogBase(caption, owner ? owner->window() : nullptr), form_(&form) {
    setObjectName(QString::number(dialogId));
    // Closing must not delete the object by itself.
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
        // The picker works on a copy of the colour, so a cancelled choice leaves the form as it
        // was. detached_ is tested again afterwards because the form can go away while the picker
        // is open.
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
    // The callback holds a bare this, so detach() has to clear it while the form is still
    // reachable.
    form_->fieldReader = [this] { return readFormValues(); };
}

QxPlacingDialog::~QxPlacingDialog() = default;

// Filling the controls calls the pure virtual loadControls(), so it happens here and not in the
// base constructor, where the subclass does not exist yet. By now the subclass has also created
// the labels to be coloured. Values and collapsed state are set before the window is shown.
std::unique_ptr<QxOptionWindow> QxPlacingDialog::openAt(const QPoint& at) {
    colorAxisLabels(this);
    if (placingDialogOpenHook())
        placingDialogOpenHook()(this);
    showFormValues();
    applyCollapsed();
    return showOptionDialog(this, at);
}

// Uses form_ without a test, so the dialog must still be attached when this is called.
void QxPlacingDialog::applyCollapsed() {
    collapseLowerParts(form_->collapsed, collapseButton_, {fullPart_});
}

void QxPlacingDialog::refreshSwatch() {
    if (detached_)
        return;
    swatch_->setSwatch(packedToColour(form_->materialColour()), false);
    materialButton_->setEnabled(form_->canChooseMaterial());
}

// True means the material action may go on. When the form asks for the fields first, one invalid
// field stops the colour and material buttons.
bool QxPlacingDialog::readBeforeMaterial() {
    return !form_->readsFieldsBeforeMaterial || readFormValues();
}

void QxPlacingDialog::showFormValues() {
    if (detached_)
        return;
    // While this is set, isLoading() lets a subclass tell change signals caused by filling the
    // controls from edits by the user.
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

// The base class is not called, here or in reject(): the form decides whether the operation ends,
// so OK with an invalid field can leave the window open.
void QxPlacingDialog::accept() {
    pressOk();
}

void QxPlacingDialog::reject() {
    if (!detached_)
        form_->cancel();
}

void QxPlacingDialog::detach() {
    if (detached_)
        return;
    // The order matters: the callback is cleared through form_ before the pointer is dropped. A
    // second call returns early, since form_ is null by then.
    form_->fieldReader = nullptr;
    detached_ = true;
    form_ = nullptr;
}

// The label and the field become children of the grid's parent widget, so the grid must already
// belong to one, as those from addFieldGrid() do.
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

QGridLayout* QxPlacingDialog::addFieldGrid(QWidget* parent, QVBoxLayout* into) {
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    into->addWidget(holder);
    return grid;
}

// The axis indexes the table unchecked and must be 0, 1 or 2.
QString QxPlacingDialog::axisText(int axis) {
    static const char16_t* const axes[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    return QString::fromUtf16(axes[axis]);
}

// Labels and rows count up together: with firstLabelId 1670 and firstRow 3, Y gets label 1671 in
// row 4. The ids of the fields are given singly and need not be consecutive.
std::array<Qx3DViewInputEdit*, 3> QxPlacingDialog::addPointFields(QGridLayout* grid,
                                                                  const std::array<int, 3>& ids,
                                                                  int firstLabelId, int firstRow) {
    std::array<Qx3DViewInputEdit*, 3> fields{};
    for (int c = 0; c < 3; ++c)
        fields[std::size_t(c)] = addNumberField(grid, firstRow + c, axisText(c),
                                                ids[std::size_t(c)], false, firstLabelId + c);
    return fields;
}

Qx3DViewInputEdit* QxPlacingDialog::addRadiusField(QGridLayout* grid, int row, int controlId) {
    return addNumberField(grid, row, QStringLiteral("レンダリング時の半径："), controlId, true);
}

void QxPlacingDialog::addAddButton(QVBoxLayout* into, int controlId, std::function<void()> add) {
    QPushButton* button = makeButton(QStringLiteral("追加"), controlId);
    into->addWidget(button);
    // The lambda owns the moved callback for as long as the connection lasts.
    connect(button, &QPushButton::clicked, this, [this, add = std::move(add)] {
        if (!isDetached())
            add();
    });
}

// The row goes into the compact part, so the buttons stay reachable when the full part is
// collapsed. It is appended, so compact fields have to be added before this call to stand above
// it.
void QxPlacingDialog::addEndButtons(const QString& okText, const QString& cancelText) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(makeOkButton(okText));
    if (!cancelText.isEmpty())
        row->addWidget(makeCancelButton(cancelText));
    compactLayout_->addLayout(row);
}

// Writes at most nine significant digits, independent of the locale: 0.1 gives "0.1", one third
// gives "0.333333333", and 1234567890 switches to "1.23456789e+09".
void QxPlacingDialog::writeNumber(Qx3DViewInputEdit* edit, double value) {
    char buffer[40];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    edit->setText(error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer))
                                       : QStringLiteral("0"));
}

// The target is written only after both tests pass: "-1" in a non-negative field returns false and
// leaves the old value.
bool QxPlacingDialog::readNumber(Qx3DViewInputEdit* edit, double& value) {
    double parsed = 0.0;
    if (!parseFormReal(edit->text().toStdString(), parsed))
        return false;
    if (edit->valueKind == QxInputEdit::NonNegativeReal && parsed < 0.0)
        return false;
    value = parsed;
    return true;
}

void QxPlacingDialog::writePoint(const std::array<Qx3DViewInputEdit*, 3>& edits,
                                 const Qx3DPoint& point) {
    writeNumber(edits[0], point.x);
    writeNumber(edits[1], point.y);
    writeNumber(edits[2], point.z);
}

// All three numbers are collected first, so a bad Z cannot leave a point with new X and Y.
bool QxPlacingDialog::readPoint(const std::array<Qx3DViewInputEdit*, 3>& edits, Qx3DPoint& point) {
    double v[3];
    for (std::size_t c = 0; c < 3; ++c)
        if (!readNumber(edits[c], v[c]))
            return false;
    point.set(v[0], v[1], v[2]);
    return true;
}

// There is no sign test here, unlike in readNumber(): "-2" comes back as -2 and is left to the
// form.
float QxPlacingDialog::readRadius(Qx3DViewInputEdit* edit) {
    double parsed = 0.0;
    if (!parseFormReal(edit->text().toStdString(), parsed))
        return std::nanf("");
    return static_cast<float>(parsed);
}
