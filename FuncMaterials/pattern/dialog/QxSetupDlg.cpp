/*
 * Runs the settings dialog from a parameter block and back to one. form_ is the state that counts:
 * transferFromControls reads the widgets into it completely or not at all, transferToControls
 * writes it back, and both preview and result are built from it. A finished edit or a new
 * direction, radio or colour choice goes through transferAndPreview; a bar movement goes through
 * onBarAction, which changes form_ first and the edits afterwards. runPatternSetup writes form()
 * to the block once accept has passed its checks.
 */
#include "FuncMaterials/pattern/dialog/QxSetupDlg.h"

#include "FuncMaterials/frame/QxDialogRules.h"
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxInputEdit.h"
#include "app/controls/QxStandardMessages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

using pattern::PatternBar;

namespace {

QString patternText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

QColor patternColourOf(std::uint32_t value) {
    return QColor(colorRed(value), colorGreen(value), colorBlue(value));
}

std::uint32_t patternValueOf(const QColor& colour) {
    return packColor(static_cast<std::uint8_t>(colour.red()),
                     static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()));
}

// An edit's number (the C locale's reading); false when it holds none.
bool patternEditValue(const QxInputEdit* edit, float& out) {
    bool ok = false;
    // Parsed into a local because toFloat returns 0 on failure, and out must keep its old value
    // then.
    const float v = edit->text().trimmed().toFloat(&ok);
    if (ok) {
        out = v;
    }
    return ok;
}

QString patternEditText(float v) {
    // Eight significant digits hide the widening to double: 0.1f is 0.10000000149 as a double but
    // shows as 0.1. QString::number writes in the C locale, the form patternEditValue reads.
    return QString::number(static_cast<double>(v), 'g', 8);
}

} // namespace

// kind is kept as a reference, so it must outlive the dialog. The child widgets belong to the
// dialog through their Qt parents, so nothing here is deleted by hand.
QxSetupDlg::QxSetupDlg(const pattern::QxPatternDialogKind& kind,
                       const pattern::PatternParams& params, int entryIndex, int left, int top,
                       int width, int height)
    : kind_(kind), form_(pattern::QxPatternForm::fromParams(params)), entryIndex_(entryIndex),
      width_(width), height_(height) {
    setWindowTitle(patternText(kind.caption));
    prepareSetupDialog(*this);
    auto* grid = new QGridLayout;
    int row = 0;

    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("2000"));
    for (const std::u16string& item : kind.directions) {
        direction_->addItem(patternText(item));
    }
    grid->addWidget(new QLabel(QStringLiteral("方向："), this), row, 0);
    grid->addWidget(direction_, row++, 1, 1, 2);

    colourRadio_ = new QRadioButton(QStringLiteral("色"), this);
    colourRadio_->setObjectName(QStringLiteral("2001"));
    holeRadio_ = new QRadioButton(QStringLiteral("穴"), this);
    holeRadio_->setObjectName(QStringLiteral("2002"));
    auto* radios = new QButtonGroup(this);
    radios->addButton(colourRadio_, 0);
    radios->addButton(holeRadio_, 1);
    swatch_ = new QxColorFrameCtrl(this);
    swatch_->setObjectName(QStringLiteral("2009"));
    swatch_->setFixedSize(24, 24);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(colourRadio_);
    modeRow->addWidget(swatch_);
    modeRow->addWidget(holeRadio_);
    modeRow->addStretch();
    grid->addLayout(modeRow, row++, 0, 1, 3);

    const auto addRow = [&](const char* label, QxInputEdit* edit, QScrollBar* bar) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(bar, row++, 2);
    };
    mixEdit_ = addEdit("2004", false);
    mixBar_ = addBar("2003", PatternBar::mix);
    addRow("混合：", mixEdit_, mixBar_);
    sizeEdit_ = addEdit("2007", false);
    sizeBar_ = addBar("2008", PatternBar::size);
    addRow("大きさ：", sizeEdit_, sizeBar_);
    turbulenceEdit_ = addEdit("2005", false);
    turbulenceBar_ = addBar("2006", PatternBar::turbulence);
    addRow("乱れ：", turbulenceEdit_, turbulenceBar_);
    turbulenceSizeEdit_ = addEdit("2010", false);
    turbulenceSizeBar_ = addBar("2011", PatternBar::turbulenceSize);
    addRow("乱れの大きさ：", turbulenceSizeEdit_, turbulenceSizeBar_);

    auto* offsets = new QGroupBox(QStringLiteral("オフセット"), this);
    auto* offsetGrid = new QGridLayout(offsets);
    static constexpr const char* editIds[] = {"5000", "5001", "5004"};
    static constexpr const char* labelIds[] = {"5003", "5002", "5005"};
    static constexpr const char* labelTexts[] = {"Ｘ：", "Y：", "Z："};
    for (int axis = 0; axis < 3; ++axis) {
        offsetLabels_[axis] = new QLabel(QString::fromUtf8(labelTexts[axis]), offsets);
        offsetLabels_[axis]->setObjectName(QString::fromLatin1(labelIds[axis]));
        offsetEdits_[axis] = addEdit(editIds[axis], true);
        offsetEdits_[axis]->setParent(offsets);
        offsetGrid->addWidget(offsetLabels_[axis], axis, 0);
        offsetGrid->addWidget(offsetEdits_[axis], axis, 1);
    }
    grid->addWidget(offsets, row++, 0, 1, 3);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QxSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QxSetupDlg::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(buttons);

    // Initialisation: fields into controls, bars, mix and offsets enabling,
    // then the place beside the host's window.
    transferToControls();
    for (const auto& [bar, scrollBar] :
         {std::pair{PatternBar::mix, mixBar_}, std::pair{PatternBar::size, sizeBar_},
          std::pair{PatternBar::turbulence, turbulenceBar_},
          std::pair{PatternBar::turbulenceSize, turbulenceSizeBar_}}) {
        // transferToControls does not touch the bars, so they get their places here. setValue does
        // not emit actionTriggered, so this sends no preview.
        scrollBar->setValue(form_.barPosition(bar));
    }
    applyMixEnabling();
    placeSetupDialog(*this, left, top);
    applyOffsetEnabling();

    // Connected only now because setCurrentIndex in transferToControls emits currentIndexChanged
    // and could have sent a preview during construction. applyOffsetEnabling reads the combo, not
    // form_, so the offsets follow the new direction even when the transfer stops at an edit
    // without a number.
    connect(direction_, &QComboBox::currentIndexChanged, this, [this](int) {
        transferAndPreview();
        applyOffsetEnabling();
    });
    // The mix controls are switched directly: applyMixEnabling asks form_, which holds the old
    // choice until the transfer has succeeded.
    connect(colourRadio_, &QRadioButton::clicked, this, [this] {
        mixEdit_->setEnabled(true);
        mixBar_->setEnabled(true);
        transferAndPreview();
    });
    connect(holeRadio_, &QRadioButton::clicked, this, [this] {
        mixEdit_->setEnabled(false);
        mixBar_->setEnabled(false);
        transferAndPreview();
    });
    connect(swatch_, &QxColorFrameCtrl::colorAccepted, this, &QxSetupDlg::transferAndPreview);
}

// signedReal is true for the offsets, which may be negative. editingFinished comes on Enter or
// loss of focus, not on each key, so half-typed numbers are not read; setText does not emit it, so
// transferToControls can fill the edits without a preview.
QxInputEdit* QxSetupDlg::addEdit(const char* id, bool signedReal) {
    auto* edit = new QxInputEdit(this);
    edit->setObjectName(QString::fromLatin1(id));
    edit->valueKind = signedReal ? QxInputEdit::Real : QxInputEdit::NonNegativeReal;
    connect(edit, &QLineEdit::editingFinished, this, &QxSetupDlg::transferAndPreview);
    return edit;
}

QScrollBar* QxSetupDlg::addBar(const char* id, PatternBar bar) {
    auto* scrollBar = new QScrollBar(Qt::Horizontal, this);
    scrollBar->setObjectName(QString::fromLatin1(id));
    scrollBar->setRange(0, 100);
    scrollBar->setSingleStep(1);
    scrollBar->setPageStep(10);
    scrollBar->setMinimumWidth(100);
    // actionTriggered comes before the bar's value has been updated, and setValue does not emit
    // it, so onBarAction can set the bar without calling itself again.
    connect(scrollBar, &QAbstractSlider::actionTriggered, this,
            [this, bar, scrollBar](int action) { onBarAction(bar, scrollBar, action); });
    return scrollBar;
}

bool QxSetupDlg::transferFromControls() {
    // Work on a copy, so a bad number in the last edit leaves form_ exactly as it was, direction
    // and colour included.
    pattern::QxPatternForm read = form_;
    read.direction = direction_->currentIndex();
    read.holeRadio = holeRadio_->isChecked() ? 1 : 0;
    read.colour = patternValueOf(swatch_->color());
    // The two lists are parallel: edit i is read into field i, so they must change together.
    // Disabled edits are read too, so the mix needs a number even when the hole radio is chosen.
    QxInputEdit* const edits[] = {
        mixEdit_,        sizeEdit_,       turbulenceEdit_, turbulenceSizeEdit_,
        offsetEdits_[0], offsetEdits_[1], offsetEdits_[2]};
    float* const fields[] = {
        &read.mix,       &read.size,      &read.turbulence, &read.turbulenceSize,
        &read.offset[0], &read.offset[1], &read.offset[2]};
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        if (!patternEditValue(edits[i], *fields[i])) {
            QMessageBox::warning(this, windowTitle(), numberMessage());
            edits[i]->setFocus();
            return false;
        }
    }
    form_ = read;
    return true;
}

void QxSetupDlg::transferToControls() {
    direction_->setCurrentIndex(
        form_.direction >= 0 && form_.direction < direction_->count() ? form_.direction : -1);
    colourRadio_->setChecked(form_.holeRadio == 0);
    holeRadio_->setChecked(form_.holeRadio != 0);
    swatch_->setColor(patternColourOf(form_.colour));
    mixEdit_->setText(patternEditText(form_.mix));
    sizeEdit_->setText(patternEditText(form_.size));
    turbulenceEdit_->setText(patternEditText(form_.turbulence));
    turbulenceSizeEdit_->setText(patternEditText(form_.turbulenceSize));
    for (int axis = 0; axis < 3; ++axis) {
        offsetEdits_[axis]->setText(patternEditText(form_.offset[axis]));
    }
}

void QxSetupDlg::preview() {
    auto block = pattern::patternBlockBytes(form_.previewParams());
    sendPreviewBlock(block, entryIndex_);
}

void QxSetupDlg::transferAndPreview() {
    if (transferFromControls()) {
        preview();
    }
}

// Label and edit of an axis change state together. With no selection currentIndex is -1, which
// reaches offsetEnabled as 255.
void QxSetupDlg::applyOffsetEnabling() {
    const auto direction = static_cast<std::uint8_t>(direction_->currentIndex());
    for (int axis = 0; axis < 3; ++axis) {
        const bool enabled = kind_.offsetEnabled(direction, axis);
        offsetLabels_[axis]->setEnabled(enabled);
        offsetEdits_[axis]->setEnabled(enabled);
    }
}

void QxSetupDlg::applyMixEnabling() {
    mixEdit_->setEnabled(form_.mixEnabled());
    mixBar_->setEnabled(form_.mixEnabled());
}

// The order matters. Typed numbers go into form_ first, or transferToControls would overwrite them
// with older ones. If that transfer fails, form_ keeps its last good values and they replace the
// unreadable text. Only then does the new position change its field, and edits and preview follow
// from form_.
void QxSetupDlg::onBarAction(PatternBar bar, QScrollBar* scrollBar, int action) {
    transferFromControls(); // the bar goes on even when an edit holds no number
    const int position = steppedScrollPosition(*scrollBar, action);
    scrollBar->setValue(position);
    form_.applyBarPosition(bar, position);
    transferToControls();
    preview();
}

// Both early returns skip QDialog::accept, so the dialog stays open for a correction. The range
// check works on form_ and therefore has to follow the transfer.
void QxSetupDlg::accept() {
    if (!transferFromControls()) {
        return;
    }
    if (const auto message = form_.confirmationError(kind_)) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), patternText(*message), QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    QDialog::accept();
}

bool runPatternSetup(const pattern::QxPatternDialogKind& kind, std::uint8_t defaultDirection,
                     void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    // Widgets cannot be created without a QApplication, so this test has to come before the
    // dialog.
    if (data == nullptr || size == nullptr || QApplication::instance() == nullptr) {
        return false;
    }
    const pattern::PatternParams params = pattern::readPatternBlock(*data, *size, defaultDirection);
    QxSetupDlg dialog(kind, params, place.index, place.left, place.top, place.width, place.height);
    if (!execSetupDialog(dialog)) {
        return false;
    }
    // Asked for only after OK, which keeps the block untouched on cancel. Both addresses are
    // passed, so use bytes from here on, not the pointer read before the dialog.
    std::uint8_t* bytes = writableBlock(data, size, pattern::patternBlockSize);
    if (bytes == nullptr) {
        return false;
    }
    QxBlockWriter writer(bytes);
    pattern::writePatternBlock(dialog.form().toParams(), writer);
    return true;
}
