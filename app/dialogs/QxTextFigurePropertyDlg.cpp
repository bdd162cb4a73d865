/*
 * Edits the attributes of text figures through a form that is attached only while `run` executes.
 * Loading copies the form into the controls with `loading_` set, so that the change handlers do
 * not take it for user input. While the dialog is open the handlers keep the form's flags,
 * alignments and font current; the numbers and the text are read when OK is pressed. Values that
 * differ between the figures are marked in the form, and accept leaves them alone unless the user
 * has edited them.
 */
#include "app/dialogs/QxTextFigurePropertyDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "app/controls/QxStandardMessages.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Form = QxTextFigurePropertyForm;

// Control ids of the numeric edits in field order.
constexpr std::array<int, Form::FieldCount> kValueIds = {1740, 1741, 1742, 1181,
                                                         1183, 1184, 1119, 1121};

// Builds the font that the picker starts from. QFont wants a positive pixel size, so the sign of
// the record's height is dropped, and a height of 0 falls back to three times the UI text height.
// A weight of 0 or less keeps QFont's default; others are clamped to 100 … 900, so 50 becomes 100.
QFont toQFont(const QxFontRecord& record) {
    QFont font(QString::fromStdU16String(getFontFaceName(record)));
    const int height = record.height != 0 ? std::abs(record.height) : 3 * kUiTextHeight;
    font.setPixelSize(height);
    if (record.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(record.weight, 100, 900)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

// The way back from the picker's font to the record. pixelSize() is -1 for a font sized in points,
// which is then converted at 96 dots per inch: 12 points give 12 * 96 / 72 + 0.5 = 16.5, cut to
// 16, and the height is stored as -16.
void fromQFont(const QFont& font, QxFontRecord& record) {
    setFontFaceName(record, font.family().toStdU16String());
    // A pixel size is the em size: a negative height.
    const int pixels = font.pixelSize() > 0
                           ? font.pixelSize()
                           : static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    // At least one pixel, so the height never becomes 0, which toQFont reads as "no height given".
    record.height = -std::max(1, pixels);
    record.width = 0;
    record.weight = static_cast<int>(font.weight());
    record.italic = font.italic() ? 1 : 0;
    record.underline = font.underline() ? 1 : 0;
    record.strikeOut = font.strikeOut() ? 1 : 0;
}

// The form's text separates lines with CR LF, the edit with LF alone; fromEditText is the reverse.
QString toEditText(const std::u16string& text) {
    QString s = QString::fromStdU16String(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::u16string fromEditText(const QString& text) {
    QString s = text;
    // Pairs are reduced to LF first. Without this step an existing CR LF would turn into CR CR LF
    // in the next line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s.toStdU16String();
}

} // namespace

// Returns a reference to one function object shared by all dialogs of this kind, so assigning to
// it replaces the picker for each later press of the font button.
QxTextFontPicker& textDialogFontPicker() {
    static QxTextFontPicker picker = [](QWidget* parent, QxFontRecord& record) {
        bool ok = false;
        // The record is written only after OK; on cancel it stays as passed in.
        const QFont chosen = QFontDialog::getFont(
            &ok, toQFont(record), parent, QStringLiteral("フォント"), QFontDialog::ScalableFonts);
        if (!ok)
            return false;
        fromQFont(chosen, record);
        return true;
    };
    return picker;
}

QxTextFigurePropertyDlg::QxTextFigurePropertyDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("文字列の属性"));
    auto* layout = new QVBoxLayout(this);

    QHBoxLayout* colourRow = nullptr;
    // The call supplies the row through `colourRow`; the font button is then added to the same
    // row.
    materialButtons_ = QxMaterialButtons::makeColourRow(this, colourRow);
    auto* fontButton = new QPushButton(QStringLiteral("フォント..."), this);
    fontButton->setObjectName(QStringLiteral("1308"));
    colourRow->addWidget(fontButton);
    layout->addLayout(colourRow);

    layout->addWidget(new QLabel(QStringLiteral("文字列："), this));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("1307"));
    layout->addWidget(text_);

    const QString axisLabels[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                   QStringLiteral("Ｚ：")};
    const QString angleLabels[3] = {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："),
                                    QStringLiteral("Ｚ軸：")};
    // Makes the edit for one field and enters it in `values_` at the field's own index, which
    // valueEdit and the loops over all fields rely on. Each field has to be made exactly once, as
    // the loops use the slots without a null test.
    const auto makeEdit = [this](Form::Field f, QWidget* owner, QxInputEdit::ValueKind kind) {
        auto* edit = new Qx3DViewInputEdit(owner);
        edit->setObjectName(QString::number(kValueIds[static_cast<std::size_t>(f)]));
        edit->valueKind = kind;
        // textChanged also fires for setText, hence the `loading_` test: without it, filling the
        // controls would report every field to the form as edited by the user.
        connect(edit, &QLineEdit::textChanged, this, [this, f] {
            if (!loading_ && form_ != nullptr)
                form_->editValue(f);
        });
        values_[static_cast<std::size_t>(f)] = edit;
        return edit;
    };
    auto* originGroup = new QGroupBox(QStringLiteral("原点"), this);
    auto* originGrid = new QGridLayout(originGroup);
    auto* angleGroup = new QGroupBox(QStringLiteral("傾き（回転角度）"), this);
    auto* angleGrid = new QGridLayout(angleGroup);
    for (int c = 0; c < 3; ++c) {
        originGrid->addWidget(new QLabel(axisLabels[c], originGroup), c, 0);
        // The cast needs the three origin fields to follow one another in the enumeration, as the
        // three angles must below.
        originGrid->addWidget(
            makeEdit(static_cast<Form::Field>(Form::OriginX + c), originGroup, QxInputEdit::Real),
            c, 1);
        angleGrid->addWidget(new QLabel(angleLabels[c], angleGroup), c, 0);
        angleGrid->addWidget(
            makeEdit(static_cast<Form::Field>(Form::AngleX + c), angleGroup, QxInputEdit::Real), c,
            1);
    }
    auto* placementRow = new QHBoxLayout;
    placementRow->addWidget(originGroup);
    placementRow->addWidget(angleGroup);
    layout->addLayout(placementRow);

    auto* sizeGroup = new QGroupBox(QStringLiteral("大きさ"), this);
    auto* sizeGrid = new QGridLayout(sizeGroup);
    autoWidth_ = new QCheckBox(QStringLiteral("自動計算"), sizeGroup);
    autoWidth_->setObjectName(QStringLiteral("2154"));
    autoHeight_ = new QCheckBox(QStringLiteral("自動計算"), sizeGroup);
    autoHeight_->setObjectName(QStringLiteral("2155"));
    sizeGrid->addWidget(new QLabel(QStringLiteral("横："), sizeGroup), 0, 0);
    sizeGrid->addWidget(makeEdit(Form::Width, sizeGroup, QxInputEdit::NonNegativeReal), 0, 1);
    sizeGrid->addWidget(autoWidth_, 0, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("縦："), sizeGroup), 1, 0);
    sizeGrid->addWidget(makeEdit(Form::Height, sizeGroup, QxInputEdit::NonNegativeReal), 1, 1);
    sizeGrid->addWidget(autoHeight_, 1, 2);

    auto* alignGroup = new QGroupBox(QStringLiteral("基準位置"), this);
    auto* alignGrid = new QGridLayout(alignGroup);
    horizontal_ = new QComboBox(alignGroup);
    horizontal_->setObjectName(QStringLiteral("2151"));
    // The order of the items is part of the form's data: an item's index is passed to the form as
    // the alignment, and loadControls uses the form's alignment as the index. The vertical list
    // follows the same rule.
    horizontal_->addItems({QStringLiteral("左"), QStringLiteral("中心"), QStringLiteral("右")});
    vertical_ = new QComboBox(alignGroup);
    vertical_->setObjectName(QStringLiteral("2150"));
    vertical_->addItems({QStringLiteral("下"), QStringLiteral("中心"), QStringLiteral("上")});
    alignGrid->addWidget(new QLabel(QStringLiteral("横："), alignGroup), 0, 0);
    alignGrid->addWidget(horizontal_, 0, 1);
    alignGrid->addWidget(new QLabel(QStringLiteral("縦："), alignGroup), 1, 0);
    alignGrid->addWidget(vertical_, 1, 1);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeGroup);
    sizeRow->addWidget(alignGroup);
    layout->addLayout(sizeRow);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);
    layout->addWidget(buttons);

    // The first edit makes the text common to all the figures, so accept will take it, even if the
    // user empties the field again.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_ && form_ != nullptr)
            form_->textDiffers = false;
    });
    connect(horizontal_, &QComboBox::activated, this, [this](int index) {
        if (!loading_ && form_ != nullptr)
            form_->selectHorizontalAlign(index);
    });
    connect(vertical_, &QComboBox::activated, this, [this](int index) {
        if (!loading_ && form_ != nullptr)
            form_->selectVerticalAlign(index);
    });
    // The form decides what a click leads to, so both boxes and the enabled state of both edits
    // are read back from it, not just those of the box clicked.
    const auto clickAuto = [this](bool width, bool checked) {
        if (loading_ || form_ == nullptr)
            return;
        if (width)
            form_->clickAutoWidth(checked);
        else
            form_->clickAutoHeight(checked);
        loading_ = true;
        autoWidth_->setChecked(form_->autoWidth);
        autoHeight_->setChecked(form_->autoHeight);
        valueEdit(Form::Width)->setEnabled(form_->isWidthEditEnabled());
        valueEdit(Form::Height)->setEnabled(form_->isHeightEditEnabled());
        loading_ = false;
    };
    connect(autoWidth_, &QCheckBox::clicked, this,
            [clickAuto](bool checked) { clickAuto(true, checked); });
    connect(autoHeight_, &QCheckBox::clicked, this,
            [clickAuto](bool checked) { clickAuto(false, checked); });
    connect(fontButton, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        // A copy goes to the picker, so the form's font changes only through chooseFont and only
        // when the picker returns true. An empty picker makes the button do nothing.
        QxFontRecord font = form_->font;
        if (textDialogFontPicker() && textDialogFontPicker()(this, font))
            form_->chooseFont(font);
    });
}

QxTextFigurePropertyDlg::~QxTextFigurePropertyDlg() = default;

Qx3DViewInputEdit* QxTextFigurePropertyDlg::valueEdit(Form::Field f) const {
    return values_[static_cast<std::size_t>(f)];
}

// Needs `form_` to be set. A differing text shows as an empty edit, and a differing alignment as
// index -1, which leaves the combo box without a selection.
void QxTextFigurePropertyDlg::loadControls() {
    loading_ = true;
    text_->setPlainText(form_->textDiffers ? QString() : toEditText(form_->text));
    for (int f = 0; f < Form::FieldCount; ++f)
        values_[static_cast<std::size_t>(f)]->setText(
            QString::fromStdString(form_->getValueText(static_cast<Form::Field>(f))));
    autoWidth_->setChecked(form_->autoWidth);
    autoHeight_->setChecked(form_->autoHeight);
    valueEdit(Form::Width)->setEnabled(form_->isWidthEditEnabled());
    valueEdit(Form::Height)->setEnabled(form_->isHeightEditEnabled());
    horizontal_->setCurrentIndex(form_->horizontalAlignDiffers ? -1 : form_->horizontalAlign);
    vertical_->setCurrentIndex(form_->verticalAlignDiffers ? -1 : form_->verticalAlign);
    // The colour buttons work on the form directly from here until `run` unbinds them.
    materialButtons_->bind(form_);
    loading_ = false;
}

// The form is borrowed for the length of the modal loop. Afterwards both the buttons and `form_`
// let go of it, as the caller may destroy it while this dialog object lives on.
bool QxTextFigurePropertyDlg::run(QxTextFigurePropertyForm& form) {
    form_ = &form;
    loadControls();
    const bool ok = exec() == QDialog::Accepted;
    materialButtons_->bind(nullptr);
    form_ = nullptr;
    return ok;
}

// Reads the controls into the form and closes only if everything is accepted; each refusal shows a
// message and keeps the dialog open.
void QxTextFigurePropertyDlg::accept() {
    if (form_ == nullptr) {
        QDialog::accept();
        return;
    }
    for (int f = 0; f < Form::FieldCount; ++f) {
        const auto field = static_cast<Form::Field>(f);
        // A field still marked as differing has no common value, so its text is not parsed and
        // cannot cause a refusal.
        if (form_->isDiffering(field))
            continue;
        Qx3DViewInputEdit* edit = valueEdit(field);
        // Fields are stored one at a time: if the fourth is refused, the first three are already
        // in the form. They are read again at the next OK.
        if (!form_->readValue(field, edit->text().toStdString())) {
            showDialogMessage(this, numberMessage());
            edit->setFocus();
            return;
        }
    }
    if (!form_->textDiffers)
        form_->text = fromEditText(text_->toPlainText());
    // The form's own check comes last, when it can see the numbers and the text together.
    std::u16string message;
    if (!form_->checkOk(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    QDialog::accept();
}
