/*
 * Builds the dialog's controls and keeps them in step with form_, which holds the settings as last
 * read in full. A change by the user runs through transferFromControls, which reads every control
 * into a copy of form_ and commits it only when all numbers can be read, and then through preview,
 * which packs form_ into a block and sends it out. The rows in bars_ pair an edit with a scroll
 * bar, and a change on one side reaches the other through form_.
 */
#include "FuncMaterials/wood/dialog/QxWoodSetupDlg.h"

#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxStandardMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace wood {

namespace {

QString woodDlgText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Floats are shown with six significant digits, as the class library's data
// exchange shows them.
void woodDlgShowValue(QxInputEdit* edit, float value) {
    edit->setText(woodDlgText(formatReal(value, 6)));
}

// Only the first character is tested: an empty text or "abc" is refused with value untouched,
// while "12abc" goes on to parseLeadingReal.
bool woodDlgReadValue(const QxInputEdit* edit, float& value) {
    const std::u16string text = edit->text().trimmed().toStdU16String();
    if (text.empty() || !(text[0] == u'-' || text[0] == u'+' || text[0] == u'.' ||
                          (text[0] >= u'0' && text[0] <= u'9'))) {
        return false;
    }
    value = static_cast<float>(parseLeadingReal(text));
    return true;
}

QxInputEdit* woodDlgEdit(QWidget* parent, const char* id, QxInputEdit::ValueKind kind) {
    auto* edit = new QxInputEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->valueKind = kind;
    return edit;
}

QScrollBar* woodDlgScrollBar(QWidget* parent, const char* id) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(id));
    // Qt clamps setValue to this range, so a bar position outside it parks the slider at the
    // nearer end.
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setMinimumWidth(120);
    return bar;
}

QLabel* woodDlgLabel(QWidget* parent, const char16_t* text, const char* id = nullptr) {
    auto* label = new QLabel(QString::fromUtf16(text), parent);
    if (id != nullptr) {
        label->setObjectName(QString::fromLatin1(id));
    }
    return label;
}

// Red sits in the low byte: 0x00204080 gives red 128, green 64, blue 32. The top byte is dropped,
// and woodDlgValueOf leaves it zero.
QColor woodDlgColorOf(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                  static_cast<int>((value >> 16) & 0xffu));
}

std::uint32_t woodDlgValueOf(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

} // namespace

QxSetupDlg::QxSetupDlg(const QxWoodParams& params, std::int32_t entryIndex, int left, int top,
                       int width, int height)
    : form_(QxWoodForm::fromParams(params)), entryIndex_(entryIndex), left_(left), top_(top),
      width_(width), height_(height) {
    setWindowTitle(QString::fromUtf16(u"木目の設定"));
    prepareSetupDialog(*this);
    // The controls must exist before values go into them, and the last two calls depend on the
    // direction in form_ and on the relief box already being set.
    buildControls();
    exchangeIntoControls();
    relabelOffsets();
    enableReliefControls();
}

void QxSetupDlg::buildControls() {
    auto* grid = new QGridLayout;
    int row = 0;

    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("2000"));
    // The item index is the stored value, here and for the profile, so reordering items would
    // change what existing settings mean.
    direction_->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    grid->addWidget(woodDlgLabel(this, u"方向："), row, 0);
    grid->addWidget(direction_, row++, 1, 1, 2);

    profile_ = new QComboBox(this);
    profile_->setObjectName(QStringLiteral("5005"));
    profile_->addItems({QString::fromUtf16(u"サイン波"), QString::fromUtf16(u"三角波"),
                        QString::fromUtf16(u"二次曲線")});
    grid->addWidget(woodDlgLabel(this, u"タイプ："), row, 0);
    grid->addWidget(profile_, row++, 1, 1, 2);

    color_ = new QxColorFrameCtrl(this);
    color_->setObjectName(QStringLiteral("2009"));
    color_->setFixedSize(16, 16);
    grid->addWidget(woodDlgLabel(this, u"色："), row, 0);
    grid->addWidget(color_, row++, 1);

    // Adds a row of caption, edit and scroll bar to the given grid and records it in bars_[slot].
    // The row counter comes in by reference and moves on with each call; labelOut hands back a
    // caption that is needed later.
    auto addBar = [&](int slot, QxWoodBar bar, const char16_t* label, const char* editId,
                      const char* barId, QxInputEdit::ValueKind kind, QGridLayout* into, int& at,
                      QLabel** labelOut) {
        QLabel* caption = woodDlgLabel(this, label);
        if (labelOut != nullptr) {
            *labelOut = caption;
        }
        bars_[slot] = {bar, woodDlgEdit(this, editId, kind), woodDlgScrollBar(this, barId)};
        into->addWidget(caption, at, 0);
        into->addWidget(bars_[slot].edit, at, 1);
        into->addWidget(bars_[slot].scrollBar, at++, 2);
    };
    addBar(0, QxWoodBar::Mix, u"混合：", "2004", "2003", QxInputEdit::NonNegativeReal, grid, row,
           nullptr);

    auto* reliefBox = new QGroupBox(this);
    auto* reliefGrid = new QGridLayout(reliefBox);
    int reliefRow = 0;
    reliefOn_ = new QCheckBox(QString::fromUtf16(u"凹凸をつける"), reliefBox);
    reliefOn_->setObjectName(QStringLiteral("5008"));
    reliefGrid->addWidget(reliefOn_, reliefRow++, 0, 1, 3);
    // Depth must stay in slot 1, because enableReliefControls reaches its controls as bars_[1].
    addBar(1, QxWoodBar::Depth, u"深さ：", "2012", "2013", QxInputEdit::Real, reliefGrid, reliefRow,
           &depthLabel_);
    depthLabel_->setObjectName(QStringLiteral("5009"));
    normalKind_ = new QRadioButton(QString::fromUtf16(u"法線方向の変化"), reliefBox);
    normalKind_->setObjectName(QStringLiteral("9000"));
    displaceKind_ = new QRadioButton(QString::fromUtf16(u"ディスプレイス（頂点変位）"), reliefBox);
    displaceKind_->setObjectName(QStringLiteral("9001"));
    reliefGrid->addWidget(normalKind_, reliefRow++, 0, 1, 3);
    reliefGrid->addWidget(displaceKind_, reliefRow++, 0, 1, 3);
    grid->addWidget(reliefBox, row++, 0, 1, 3);

    addBar(2, QxWoodBar::Size, u"大きさ：", "2007", "2008", QxInputEdit::NonNegativeReal, grid, row,
           nullptr);
    addBar(3, QxWoodBar::Turbulence, u"乱れ：", "2005", "2006", QxInputEdit::NonNegativeReal, grid,
           row, nullptr);
    addBar(4, QxWoodBar::TurbulenceSize, u"乱れの大きさ：", "2010", "2011",
           QxInputEdit::NonNegativeReal, grid, row, nullptr);

    auto* offsetBox = new QGroupBox(QString::fromUtf16(u"オフセット"), this);
    auto* offsetGrid = new QGridLayout(offsetBox);
    offset1Label_ = woodDlgLabel(offsetBox, u"X：", "5003");
    offset2Label_ = woodDlgLabel(offsetBox, u"Y：", "5002");
    offset1_ = woodDlgEdit(offsetBox, "5000", QxInputEdit::Real);
    offset2_ = woodDlgEdit(offsetBox, "5001", QxInputEdit::Real);
    offsetGrid->addWidget(offset1Label_, 0, 0);
    offsetGrid->addWidget(offset1_, 0, 1);
    offsetGrid->addWidget(offset2Label_, 1, 0);
    offsetGrid->addWidget(offset2_, 1, 1);
    grid->addWidget(offsetBox, row++, 0, 1, 3);

    const QxSetupButtons buttons = makeSetupButtons(*this, QString::fromUtf16(u"ｷｬﾝｾﾙ"));
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(setupButtonRow(buttons));

    // OK goes through onConfirm, so values that are refused keep the dialog open. The Qt signals
    // used below answer to the user and not to setCurrentIndex, setChecked or setValue, so filling
    // the controls sends no previews.
    connect(buttons.ok, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(direction_, &QComboBox::activated, this, [this] {
        if (transferFromControls()) {
            relabelOffsets();
            preview();
        }
    });
    connect(profile_, &QComboBox::activated, this, [this] {
        if (transferFromControls()) {
            preview();
        }
    });
    connect(reliefOn_, &QCheckBox::clicked, this, [this] {
        if (transferFromControls()) {
            preview();
        }
        // Runs even after a failed transfer, since the check box has changed either way.
        enableReliefControls();
    });
    for (QRadioButton* radio : {normalKind_, displaceKind_}) {
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (transferFromControls()) {
                preview();
            }
        });
    }
    connect(color_, &QxColorFrameCtrl::colorAccepted, this, [this] {
        if (transferFromControls()) {
            preview();
        }
    });
    // All rows must be in bars_ by now. Each handler holds its own copy of the row, whose pointers
    // last as long as the dialog that owns the widgets.
    for (const BarControls& bar : bars_) {
        connect(bar.scrollBar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { onScroll(bar, action); });
        bar.edit->installEventFilter(this);
    }
    offset1_->installEventFilter(this);
    offset2_->installEventFilter(this);
}

void QxSetupDlg::exchangeIntoControls() {
    const QxWoodParams& f = form_.fields;
    // A direction or profile above 2 shows as no selection, and a relief kind other than 0 or 1
    // leaves both radio buttons off; transferFromControls then keeps the stored value.
    direction_->setCurrentIndex(f.direction <= 2 ? f.direction : -1);
    profile_->setCurrentIndex(f.profile <= 2 ? static_cast<int>(f.profile) : -1);
    color_->setColor(woodDlgColorOf(f.color));
    reliefOn_->setChecked(f.reliefOn != 0);
    normalKind_->setChecked(f.reliefKind == 0);
    displaceKind_->setChecked(f.reliefKind == 1);
    for (const BarControls& bar : bars_) {
        woodDlgShowValue(bar.edit, form_.barField(bar.bar));
        bar.scrollBar->setValue(form_.barPosition(bar.bar));
    }
    woodDlgShowValue(offset1_, f.offset1);
    woodDlgShowValue(offset2_, f.offset2);
}

bool QxSetupDlg::transferFromControls() {
    // Working on a copy leaves form_ untouched when any number is refused. Numbers come back from
    // the displayed text, so 0.1234567 shown as 0.123457 is stored as 0.123457 after the next
    // transfer.
    QxWoodForm read = form_;
    QxWoodParams& f = read.fields;
    if (direction_->currentIndex() >= 0) {
        f.direction = static_cast<std::uint8_t>(direction_->currentIndex());
    }
    if (profile_->currentIndex() >= 0) {
        f.profile = static_cast<std::uint32_t>(profile_->currentIndex());
    }
    f.color = woodDlgValueOf(color_->color());
    f.reliefOn = reliefOn_->isChecked() ? 1 : 0;
    if (normalKind_->isChecked()) {
        f.reliefKind = 0;
    } else if (displaceKind_->isChecked()) {
        f.reliefKind = 1;
    }
    for (const BarControls& bar : bars_) {
        if (!woodDlgReadValue(bar.edit, read.barField(bar.bar))) {
            return refuseUnreadableNumber(*this, *bar.edit, numberMessage());
        }
    }
    if (!woodDlgReadValue(offset1_, f.offset1)) {
        return refuseUnreadableNumber(*this, *offset1_, numberMessage());
    }
    if (!woodDlgReadValue(offset2_, f.offset2)) {
        return refuseUnreadableNumber(*this, *offset2_, numberMessage());
    }
    form_ = read;
    return true;
}

void QxSetupDlg::relabelOffsets() {
    const auto labels = QxWoodForm::offsetLabels(form_.fields.direction);
    offset1Label_->setText(woodDlgText(labels.first));
    offset2Label_->setText(woodDlgText(labels.second));
}

void QxSetupDlg::enableReliefControls() {
    // Reads the check box and not form_, which lags behind after a failed transfer.
    const bool on = reliefOn_->isChecked();
    depthLabel_->setEnabled(on);
    bars_[1].edit->setEnabled(on);
    bars_[1].scrollBar->setEnabled(on);
    normalKind_->setEnabled(on);
    displaceKind_->setEnabled(on);
}

// Sends form_ and not the controls, so callers bring form_ up to date first. Bytes that
// writeWoodBlock leaves alone go out as 0.
void QxSetupDlg::preview() {
    std::array<std::uint8_t, woodBlockSize> block{};
    QxBlockWriter writer(block.data());
    writeWoodBlock(form_.previewParams(), writer);
    sendPreviewBlock(block, entryIndex_);
}

void QxSetupDlg::onScroll(const BarControls& bar, int action) {
    // Picks up text typed in the other edits first; the field of this bar is then overwritten from
    // the slider position, so the slider wins over its own edit.
    transferFromControls();
    const int position = steppedScrollPosition(*bar.scrollBar, action);
    // Qt emits actionTriggered before the slider's value changes, so the position set here is the
    // one the bar ends up with.
    bar.scrollBar->setSliderPosition(position);
    form_.setFromBarPosition(bar.bar, position);
    woodDlgShowValue(bar.edit, form_.barField(bar.bar));
    preview();
}

void QxSetupDlg::onEditLeft(QxInputEdit* edit) {
    // Normalizing comes first so that the transfer reads the final text. An offset edit matches no
    // row and moves no bar, and setValue does not raise actionTriggered, so onScroll is not
    // entered from here.
    edit->normalizeText();
    if (!transferFromControls()) {
        return;
    }
    for (const BarControls& bar : bars_) {
        if (bar.edit == edit) {
            bar.scrollBar->setValue(form_.barPosition(bar.bar));
        }
    }
    preview();
}

bool QxSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // The cast holds because buildControls installs this filter on QxInputEdit objects only.
        onEditLeft(static_cast<QxInputEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void QxSetupDlg::onConfirm() {
    if (!transferFromControls()) {
        return;
    }
    // The form may still object to values that were read without trouble; the dialog then stays
    // open with those values in form_.
    if (const auto message = form_.confirmationMessage()) {
        QMessageBox::warning(this, windowTitle(), woodDlgText(*message), QMessageBox::Ok);
        return;
    }
    accept();
}

void QxSetupDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Places the dialog on its first show only, so a later show keeps the position the user gave
    // it.
    if (!placed_) {
        placed_ = true;
        placeSetupDialog(*this, left_, top_);
        // Raised once shown: the dialog has no parent to stay above.
        QTimer::singleShot(0, this, [this] { raise(); });
    }
}

} // namespace wood
