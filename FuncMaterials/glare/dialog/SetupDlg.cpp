/*
 * Builds the glare dialog and keeps its controls, the form and the host's preview in step.
 * readControls carries the controls into the form and showFields carries the form back. The radio,
 * swatch and focus-out handlers read and then preview, while a bar action reads, replaces one
 * field, rewrites the controls and previews. A refused text shows a warning and keeps OK from
 * closing the dialog.
 */
#include "FuncMaterials/glare/dialog/SetupDlg.h"

#include "FuncMaterials/frame/QxDialogRules.h"
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxInputEdit.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace glare {

namespace {

// Red is the low byte, so 0x000000FF is pure red. Bits 24 to 31 are dropped here, and
// glareDialogColorValue returns them as 0.
QColor glareDialogColor(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

std::uint32_t glareDialogColorValue(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           static_cast<std::uint32_t>(color.green()) << 8 |
           static_cast<std::uint32_t>(color.blue()) << 16;
}

QScrollBar* glareDialogBar(QWidget* parent, const char* id) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(id));
    // The same 0 … 100 as the limits of the form's size position; a larger size leaves the bar at
    // its end while the edit shows the full number.
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    return bar;
}

} // namespace

SetupDlg::SetupDlg(const QxGlareParameters& parameters, int entryIndex, int left, int top,
                   int width, int height)
    : form_(parameters), entryIndex_(entryIndex), left_(left), top_(top), width_(width),
      height_(height) {
    setWindowTitle(QStringLiteral("グレアの設定"));
    prepareSetupDialog(*this);

    addRadio_ = new QRadioButton(QStringLiteral("色の追加"), this);
    addRadio_->setObjectName(QStringLiteral("5000"));
    mixRadio_ = new QRadioButton(QStringLiteral("色の混合"), this);
    mixRadio_->setObjectName(QStringLiteral("5001"));
    auto* modes = new QButtonGroup(this);
    // The group makes the two radios exclusive. Its ids equal the mode values, but readControls
    // asks the buttons themselves.
    modes->addButton(addRadio_, 0);
    modes->addButton(mixRadio_, 1);
    swatch_ = new QxColorFrameCtrl(this);
    swatch_->setObjectName(QStringLiteral("2009"));
    swatch_->setMinimumSize(48, 20);
    sizeEdit_ = new QxInputEdit(this);
    sizeEdit_->setObjectName(QStringLiteral("2004"));
    sizeEdit_->valueKind = QxInputEdit::NonNegativeReal;
    sizeBar_ = glareDialogBar(this, "2003");
    strengthEdit_ = new QxInputEdit(this);
    strengthEdit_->setObjectName(QStringLiteral("2005"));
    strengthEdit_->valueKind = QxInputEdit::Real;
    strengthEdit_->hasMinimum = true;
    strengthEdit_->realMinimum = -1.0;
    strengthEdit_->hasMaximum = true;
    strengthEdit_->realMaximum = 1.0;
    strengthBar_ = glareDialogBar(this, "2006");
    const QxSetupButtons buttons = makeSetupButtons(*this, QStringLiteral("キャンセル"));

    auto* grid = new QGridLayout;
    grid->addWidget(addRadio_, 0, 0, 1, 2);
    grid->addWidget(mixRadio_, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("色："), this), 1, 0);
    grid->addWidget(swatch_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("大きさ："), this), 2, 0);
    grid->addWidget(sizeEdit_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ピクセル"), this), 2, 3);
    grid->addWidget(sizeBar_, 3, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("強さ："), this), 4, 0);
    grid->addWidget(strengthEdit_, 4, 1, 1, 3);
    grid->addWidget(strengthBar_, 5, 0, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(setupButtonRow(buttons));

    showFields();
    // The bars get their positions from the form only here; showFields leaves them out, so a typed
    // size or strength does not move them.
    sizeBar_->setValue(form_.sizeBarPosition());
    strengthBar_->setValue(form_.strengthBarPosition());

    connect(buttons.ok, &QPushButton::clicked, this, &SetupDlg::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &SetupDlg::reject);
    for (QRadioButton* radio : {addRadio_, mixRadio_}) {
        // clicked is emitted for the user's clicks but not by setChecked, so showFields can set
        // the radios without starting another read and preview.
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (readControls()) {
                preview();
            }
        });
    }
    connect(swatch_, &QxColorFrameCtrl::colorAccepted, this, [this] {
        if (readControls()) {
            preview();
        }
    });
    for (QScrollBar* bar : {sizeBar_, strengthBar_}) {
        // actionTriggered arrives before the bar's value has taken the step, so the handler passes
        // the action on and scrolled works out the position. setValue does not emit it.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { scrolled(bar, action); });
    }
    sizeEdit_->installEventFilter(this);
    strengthEdit_->installEventFilter(this);
    placeSetupDialog(*this, left_, top_);
}

bool SetupDlg::readControls() {
    // −1 stands for no checked radio. Mode and colour are stored before the texts are parsed, so
    // after a refusal these two are already new while size and strength keep their former values.
    form_.mode = addRadio_->isChecked() ? 0 : mixRadio_->isChecked() ? 1 : -1;
    form_.color = glareDialogColorValue(swatch_->color());
    const std::u16string refusal =
        form_.readTexts(sizeEdit_->text().toStdString(), strengthEdit_->text().toStdString());
    if (!refusal.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdU16String(refusal));
        return false;
    }
    return true;
}

void SetupDlg::showFields() {
    addRadio_->setChecked(form_.mode == 0);
    mixRadio_->setChecked(form_.mode == 1);
    swatch_->setColor(glareDialogColor(form_.color));
    sizeEdit_->setText(QString::fromStdString(form_.sizeText()));
    strengthEdit_->setText(QString::fromStdString(form_.strengthText()));
}

void SetupDlg::preview() {
    auto block = form_.block();
    sendPreviewBlock(block, entryIndex_);
}

void SetupDlg::scrolled(QScrollBar* bar, int action) {
    const int position = steppedScrollPosition(*bar, action);
    // This must precede the move: a later read would put the edit's old text back over the new
    // position. It also picks up text typed in the other edit. The result is not used, so after a
    // refusal the move still goes ahead and showFields replaces the refused text with the form's
    // value.
    readControls();
    if (bar == sizeBar_) {
        form_.sizeBarMoved(position);
    } else {
        form_.strengthBarMoved(position);
    }
    showFields();
    preview();
}

// The form is read once more, so that parameters() returns what the controls show at the moment of
// OK.
void SetupDlg::accept() {
    if (readControls()) {
        QDialog::accept();
    }
}

// Calls the edit's event() directly, which bypasses event filters, so this filter is not entered
// again for the same event. By the time readControls runs, the edit has finished its own focus-out
// handling.
bool SetupDlg::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == sizeEdit_ || watched == strengthEdit_) && event->type() == QEvent::FocusOut) {
        // The edit rewrites its text first; the bars stay where they are.
        watched->event(event);
        if (readControls()) {
            preview();
        }
        // The edit has already had this event; returning false would deliver it a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace glare
