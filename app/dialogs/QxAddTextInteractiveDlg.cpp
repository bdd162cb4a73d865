/*
 * Edits the text operation's form while the dialog stays open. User changes run through readFields
 * into the form, and showFormValues writes the form back, with showing_ keeping the two from
 * feeding each other. Leaving a field also calls the form's fieldsChanged, while colour, material
 * and font go to the form through their own setters. The form can go away before the dialog, so
 * handlers test form_ before using it.
 */
#include "app/dialogs/QxAddTextInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "interaction/QxAddTextForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The items keep the order given, and that order matters: readFields stores the current index in
// the form, so 左 is 0, 中心 is 1 and 右 is 2 in the horizontal box.
QComboBox* makeCombo(std::initializer_list<const char16_t*> items, int id, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    for (const char16_t* item : items) {
        combo->addItem(QString::fromStdU16String(item));
    }
    return combo;
}

} // namespace

QFont fontFromRecord(const QxFontRecord& record) {
    QFont font(QString::fromStdU16String(getFontFaceName(record)));
    // The sign of the height is dropped, so -16 and 16 both give 16 pixels. A height of 0 becomes
    // 1, because Qt refuses a pixel size of 0 or less.
    font.setPixelSize(std::max(1, std::abs(record.height)));
    // A weight of 0 or less becomes 400, the normal weight.
    font.setWeight(static_cast<QFont::Weight>(record.weight > 0 ? record.weight : 400));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

// Starts from base so that whatever a QFont does not carry survives. The height keeps the sign of
// base: with base at -20 and a chosen size of 16 pixels the record gets -16, while a base height
// of 0 or more gives 16.
QxFontRecord recordFromFont(const QFont& font, const QxFontRecord& base) {
    QxFontRecord record = base;
    setFontFaceName(record, font.family().toStdU16String());
    int pixels = font.pixelSize();
    // pixelSize is -1 for a font set in points. Adding 0.5 before the cast rounds to the nearest
    // pixel: 12 points give 16, and 10 points give 13.33 and so 13.
    if (pixels <= 0) {
        // Points at 96 pixels per inch.
        pixels = static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    }
    record.height = base.height < 0 ? -pixels : pixels;
    record.width = 0;
    record.weight = static_cast<std::int32_t>(font.weight());
    record.italic = font.italic() ? 1 : 0;
    record.underline = font.underline() ? 1 : 0;
    record.strikeOut = font.strikeOut() ? 1 : 0;
    // Runs after the last assignment, so it covers the values taken from the font as well as those
    // from base.
    sanitizeFontRecord(record);
    return record;
}

QxAddTextInteractiveDlg::QxAddTextInteractiveDlg(QxAddTextForm& form, CMy3DViewDoc& document,
                                                 QxMaterialChooser* chooser, QWidget* parent)
    : QxPlacingOptionDialog(QStringLiteral("文字列の追加"), form, parent) {
    using F = QxAddTextForm;

    // The compact part: text, font, height and the buttons.
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QString::number(F::idText));
    // Tab leaves the text box instead of typing a tab, which also triggers the focus-out handling
    // in eventFilter.
    text_->setTabChangesFocus(true);
    text_->setMaximumHeight(80);
    // This button and the close button stay local, as they are needed only here for the layout and
    // the connections.
    auto* font = makeButton(QStringLiteral("フォント..."), F::idFont, this);
    height_ = makeNumberField(QxInputEdit::Real, F::idHeight, this);
    addAndNext_ = makeButton(QStringLiteral("追加して次へ"), F::idAddAndNext, this);
    auto* close = makeButton(QStringLiteral("閉じる"), F::idClose, this);
    collapse_ = new QxIconToggleButton(this);
    collapse_->setObjectName(QString::number(F::idCollapse));

    // The full part: origin, tilt, alignment, colour.
    fullPart_ = new QWidget(this);
    fullPart_->setObjectName(QString::number(F::idFullFrame));
    auto* originBox = new QGroupBox(QStringLiteral("原点"), fullPart_);
    auto* originGrid = new QGridLayout(originBox);
    auto* tiltBox = new QGroupBox(QStringLiteral("傾き（回転角度）"), fullPart_);
    auto* tiltGrid = new QGridLayout(tiltBox);
    const int originIds[3] = {F::idOriginX, F::idOriginY, F::idOriginZ};
    const int tiltIds[3] = {F::idTiltX, F::idTiltY, F::idTiltZ};
    static const char16_t* const tiltLabels[3] = {u"Ｘ軸：", u"Ｙ軸：", u"Ｚ軸："};
    for (int i = 0; i < 3; ++i) {
        origin_[i] = makeNumberField(QxInputEdit::Real, originIds[i], originBox);
        originGrid->addWidget(makeAxisLabel(i, 1670 + i, originBox), i, 0);
        originGrid->addWidget(origin_[i], i, 1);
        tilt_[i] = makeNumberField(QxInputEdit::Real, tiltIds[i], tiltBox);
        tiltGrid->addWidget(new QLabel(QString::fromStdU16String(tiltLabels[i]), tiltBox), i, 0);
        tiltGrid->addWidget(tilt_[i], i, 1);
    }
    horizontal_ = makeCombo({u"左", u"中心", u"右"}, F::idHorizontalAlign, fullPart_);
    vertical_ = makeCombo({u"下", u"中心", u"上"}, F::idVerticalAlign, fullPart_);
    alongNormal_ = new QCheckBox(QStringLiteral("傾きを\n法線方向に\n合わせる"), fullPart_);
    alongNormal_->setObjectName(QString::number(F::idTiltAlongNormal));
    materials_ = new QxPlacingMaterialRow(document, chooser, fullPart_);

    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(new QLabel(QStringLiteral("横："), fullPart_));
    alignRow->addWidget(horizontal_);
    alignRow->addWidget(new QLabel(QStringLiteral("縦："), fullPart_));
    alignRow->addWidget(vertical_);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(originBox);
    boxes->addWidget(tiltBox);
    boxes->addWidget(alongNormal_);
    auto* fullLayout = new QVBoxLayout(fullPart_);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    fullLayout->addLayout(boxes);
    fullLayout->addLayout(alignRow);
    fullLayout->addWidget(materials_);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("文字列："), this));
    textRow->addWidget(text_);
    textRow->addWidget(font);
    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(new QLabel(QStringLiteral("文字列の高さ："), this));
    heightRow->addWidget(height_);
    heightRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(collapse_);
    buttons->addStretch();
    buttons->addWidget(addAndNext_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(heightRow);
    layout->addWidget(fullPart_);
    layout->addLayout(buttons);
    // Holds the window at its layout's size hint, so it shrinks when the full part is hidden and
    // grows when it is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The widgets are filled before the signals are connected, so the first filling sets off none
    // of the handlers below.
    showFormValues();
    applyCollapsed();

    // The fields are read first because the form decides from its stored text whether the button
    // is enabled.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        readFields();
        if (form_) addAndNext_->setEnabled(form_->canAddAndNext());
    });
    text_->installEventFilter(this);
    // Typing in a number field updates the form at once, but fieldsChanged waits until the field
    // loses the focus.
    for (Qx3DViewInputEdit* field : {height_, origin_[0], origin_[1], origin_[2], tilt_[0],
                                     tilt_[1], tilt_[2]}) {
        connect(field, &QLineEdit::textChanged, this, [this] { readFields(); });
        field->installEventFilter(this);
    }
    // The combo boxes have no event filter, so they report the change straight away. The showing_
    // test keeps an index set by showFormValues from being reported as a user's change.
    for (QComboBox* combo : {horizontal_, vertical_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            readFields();
            if (form_ && !showing_) form_->fieldsChanged();
        });
    }
    connect(alongNormal_, &QCheckBox::toggled, this, [this] { readFields(); });
    connect(font, &QPushButton::clicked, this, &QxAddTextInteractiveDlg::chooseFont);
    connect(addAndNext_, &QPushButton::clicked, this, [this] {
        if (form_) form_->addAndNext();
    });
    connect(materials_, &QxPlacingMaterialRow::colourChosen, this, [this](std::uint32_t colour) {
        if (form_) form_->setColour(colour);
    });
    connect(materials_, &QxPlacingMaterialRow::materialChosen, this, [this](QxMaterial* material) {
        if (form_) form_->setMaterial(material);
    });
    // The collapsed state lives in the form, and it is flipped before applyCollapsed runs.
    connect(collapse_, &QPushButton::clicked, this, [this] {
        if (!form_) return;
        form_->collapsed = !form_->collapsed;
        applyCollapsed();
    });
    connect(close, &QPushButton::clicked, this, &QxAddTextInteractiveDlg::pressOk);
}

// Copies all the fields, whichever one changed. The showing_ test is essential: when
// showFormValues sets the height, textChanged fires while the origin boxes still hold old numbers,
// and reading them then would overwrite the form's new origin.
void QxAddTextInteractiveDlg::readFields() {
    if (form_ == nullptr || showing_) {
        return;
    }
    form_->text = text_->toPlainText().toStdU16String();
    readFieldValue(*height_, form_->height);
    for (int i = 0; i < 3; ++i) {
        readFieldValue(*origin_[i], form_->origin[i]);
        readFieldValue(*tilt_[i], form_->tilt[i]);
    }
    form_->horizontalAlign = horizontal_->currentIndex();
    form_->verticalAlign = vertical_->currentIndex();
    form_->tiltAlongNormal = alongNormal_->isChecked();
}

void QxAddTextInteractiveDlg::showFormValues() {
    if (form_ == nullptr) {
        return;
    }
    // Must be set before the first widget is written and cleared after the last, since most of
    // these setters emit change signals at once.
    showing_ = true;
    const QString text = QString::fromStdU16String(form_->text);
    // setPlainText moves the cursor to the start and clears the undo history, so equal text is
    // left alone and the user's typing is not disturbed.
    if (text_->toPlainText() != text) {
        text_->setPlainText(text);
    }
    height_->setText(formatFieldValue(form_->height));
    for (int i = 0; i < 3; ++i) {
        origin_[i]->setText(formatFieldValue(form_->origin[i]));
        tilt_[i]->setText(formatFieldValue(form_->tilt[i]));
    }
    horizontal_->setCurrentIndex(form_->horizontalAlign);
    vertical_->setCurrentIndex(form_->verticalAlign);
    alongNormal_->setChecked(form_->tiltAlongNormal);
    addAndNext_->setEnabled(form_->canAddAndNext());
    materials_->showMaterial(form_->material);
    showing_ = false;
}

// Stores the field's text before telling the form, so fieldsChanged works on current values. The
// event is passed on, so the widget still handles its own loss of focus.
bool QxAddTextInteractiveDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && form_ != nullptr) {
        readFields();
        form_->fieldsChanged();
    }
    return QDialog::eventFilter(watched, event);
}

void QxAddTextInteractiveDlg::chooseFont() {
    if (form_ == nullptr) {
        return;
    }
    // Brings the form up to date before the font dialog opens.
    readFields();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontFromRecord(form_->font), this,
                                              QStringLiteral("フォント"));
    // The font dialog runs its own event loop, in which the form may go away, so form_ is tested a
    // second time. Cancelling leaves the font as it was.
    if (ok && form_ != nullptr) {
        form_->setFont(recordFromFont(chosen, form_->font));
    }
}

// Closing goes through the form, and the text is not added here.
void QxAddTextInteractiveDlg::pressOk() {
    if (form_ != nullptr) {
        form_->close();
    }
}

// Escape and the window's close button come here, so they end the operation the same way as the
// 閉じる button.
void QxAddTextInteractiveDlg::reject() { pressOk(); }

void QxAddTextInteractiveDlg::install(CMy3DViewDoc& document, QxMaterialChooser* chooser,
                                      QWidget* parent, QxOptionDialogOrigin origin) {
    installPlacing<QxAddTextInteractiveDlg>(document, chooser, parent, origin);
}
