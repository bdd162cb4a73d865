/*
 * Builds the cloth's settings dialog and keeps its widgets, form_ and the host's preview in step.
 * Input goes from the widgets into form_ through transferFromControls, on to the host as a block
 * through preview, and after a scroll back into the widgets through exchangeIntoControls. Text
 * typed in the edit has no signal of its own here: it is read at the next check box click, bar
 * action or OK. form() gives the result to whoever opened the dialog.
 */
#include "FuncMaterials/cloth/dialog/QxClothSetupDlg.h"

#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxStandardMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace cloth {

namespace {

// Checks only the first character before parsing, so empty text or text that begins with a letter
// is refused and value stays as it was.
bool clothDlgReadValue(const QxInputEdit* edit, float& value) {
    const std::u16string text = edit->text().trimmed().toStdU16String();
    if (text.empty() || !(text[0] == u'-' || text[0] == u'+' || text[0] == u'.' ||
                          (text[0] >= u'0' && text[0] <= u'9'))) {
        return false;
    }
    value = static_cast<float>(parseLeadingReal(text));
    return true;
}

} // namespace

QxSetupDlg::QxSetupDlg(const QxClothParams& params, std::int32_t entryIndex, int left, int top,
                       int width, int height)
    : form_(QxClothForm::fromParams(params)), entryIndex_(entryIndex), left_(left), top_(top),
      width_(width), height_(height) {
    setWindowTitle(QString::fromUtf16(u"布の設定"));
    prepareSetupDialog(*this);

    sharpness_ = new QxInputEdit(this);
    sharpness_->setObjectName(QStringLiteral("4000"));
    sharpness_->valueKind = QxInputEdit::NonNegativeReal;
    sharpnessBar_ = new QScrollBar(Qt::Horizontal, this);
    sharpnessBar_->setObjectName(QStringLiteral("4008"));
    sharpnessBar_->setRange(0, 100);
    sharpnessBar_->setSingleStep(1);
    sharpnessBar_->setPageStep(10);
    sharpnessBar_->setMinimumWidth(120);
    ambient_ = new QCheckBox(QString::fromUtf16(u"環境光"), this);
    ambient_->setObjectName(QStringLiteral("4006"));
    diffuse_ = new QCheckBox(QString::fromUtf16(u"拡散光"), this);
    diffuse_->setObjectName(QStringLiteral("4007"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf16(u"光沢の幅："), this), 0, 0);
    grid->addWidget(sharpness_, 0, 1);
    grid->addWidget(sharpnessBar_, 0, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(ambient_);
    checks->addWidget(diffuse_);
    checks->addStretch();
    grid->addLayout(checks, 1, 0, 1, 3);

    const QxSetupButtons buttons = makeSetupButtons(*this, QString::fromUtf16(u"ｷｬﾝｾﾙ"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(setupButtonRow(buttons));

    // OK goes through onConfirm so that a refused value keeps the dialog open; Cancel closes it
    // without reading the controls.
    connect(buttons.ok, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* box : {ambient_, diffuse_}) {
        // Qt emits clicked for user clicks but not for setChecked, so exchangeIntoControls does
        // not set off a preview.
        connect(box, &QCheckBox::clicked, this, [this] {
            if (transferFromControls()) {
                preview();
            }
        });
    }
    connect(sharpnessBar_, &QScrollBar::actionTriggered, this,
            [this](int action) { onScroll(action); });

    // Needs all the widgets to exist. The bar is set separately because exchangeIntoControls
    // leaves it alone; a sharpness of 0.4 puts it at 40.
    exchangeIntoControls();
    sharpnessBar_->setValue(form_.barPosition());
}

void QxSetupDlg::exchangeIntoControls() {
    sharpness_->setText(QString::fromStdU16String(formatReal(form_.sharpness, 6)));
    ambient_->setChecked(form_.useAmbient);
    diffuse_->setChecked(form_.useDiffuse);
}

// The number is read before anything is stored, so unreadable text leaves the whole form
// unchanged, flags included.
bool QxSetupDlg::transferFromControls() {
    float sharpness = 0.0f;
    if (!clothDlgReadValue(sharpness_, sharpness)) {
        return refuseUnreadableNumber(*this, *sharpness_, numberMessage());
    }
    form_.sharpness = sharpness;
    form_.useAmbient = ambient_->isChecked();
    form_.useDiffuse = diffuse_->isChecked();
    return true;
}

void QxSetupDlg::preview() {
    std::array<std::uint8_t, clothBlockSize> block{};
    QxBlockWriter writer(block.data());
    // Uses the limited values: a typed 1.5 is previewed as 1 while form_ keeps 1.5 for the check
    // on OK. The block is a local buffer, valid only during the call.
    writeClothBlock(form_.previewParams(), writer);
    sendPreviewBlock(block, entryIndex_);
}

void QxSetupDlg::onScroll(int action) {
    // Picks up the check boxes; the sharpness read here is replaced by the bar's position below.
    transferFromControls();
    const int position = steppedScrollPosition(*sharpnessBar_, action);
    // Qt emits actionTriggered before it carries the slider position over to the value, so the
    // position set here is the one the bar takes.
    sharpnessBar_->setSliderPosition(position);
    form_.setFromBarPosition(position);
    exchangeIntoControls();
    preview();
}

void QxSetupDlg::onConfirm() {
    if (!transferFromControls()) {
        return;
    }
    // The range is checked only here, on OK; returning without accept leaves the typed text in
    // place for correction.
    if (const auto message = form_.confirmationMessage()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdU16String(*message),
                             QMessageBox::Ok);
        return;
    }
    accept();
}

void QxSetupDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Places the dialog on its first show only, so a later show does not undo a move by the user.
    if (!placed_) {
        placed_ = true;
        placeSetupDialog(*this, left_, top_);
        // Raised once shown: the dialog has no parent to stay above.
        QTimer::singleShot(0, this, [this] { raise(); });
    }
}

} // namespace cloth
