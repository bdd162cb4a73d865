/*
 * Connects the widgets of the settings window to a form object that holds the values and their
 * rules. Each handler first reads the controls into form_, lets the form apply its rule, and
 * writes the result back where it changed something. Previews go out when an edit is left, a spin
 * button is clicked, a colour is accepted or the mouse lets go of a bar. Edits and bars are
 * refreshed separately, because transferToControls leaves the bars alone. The dialog closes with
 * acceptance only once every number reads and the form's checks pass.
 */
#include "FuncMaterials/nebulo/dialog/QxSetupDlg.h"

#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxInputEdit.h"
#include "app/controls/QxStandardMessages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vapor;

namespace {

QString vaporDlgNumber(double value) {
    // Six significant digits show the float 0.1 as 0.1 and not as 0.100000001490116. The handlers
    // read this text back, so a field such as 0.1234567 becomes 0.123457 at the next event.
    return QString::number(value, 'g', 6);
}

// Red is in the low byte, so 0x0000FF is pure red; vaporDlgColorRef packs in the same order.
QColor vaporDlgColor(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                  static_cast<int>((c >> 16) & 0xFFu));
}

std::uint32_t vaporDlgColorRef(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// The bar each edit moves when it loses the focus.
int vaporDlgBarOfEdit(int editId) {
    switch (editId) {
    case vaporIdOpacity:
        return vaporIdOpacityBar;
    case vaporIdLight:
        return vaporIdLightBar;
    case vaporIdStrength:
        return vaporIdStrengthBar;
    case vaporIdSize:
        return vaporIdSizeBar;
    case vaporIdTop:
        return vaporIdTopBar;
    case vaporIdBottom:
        return vaporIdBottomBar;
    default:
        // Zero stands for an edit without a bar, such as the precision or the layer count; no
        // control has that id.
        return 0;
    }
}

} // namespace

QxSetupDlg::QxSetupDlg(const QxVaporForm& form, std::int32_t index, int left, int top, int width,
                       int height)
    : form_(form), index_(index), width_(width), height_(height) {
    setWindowTitle(QStringLiteral("蒸気の設定"));
    setObjectName(QStringLiteral("6000"));
    // The order matters: the controls must exist before they are filled, and they are filled
    // before their signals are connected, so that the starting values cannot set off a handler.
    buildLayout();
    transferToControls();
    for (const auto& [id, bar] : bars_) {
        bar->setValue(form_.barPosition(id));
    }
    connectControls();
    prepareSetupDialog(*this);
    placeSetupDialog(*this, left, top);
}

QLineEdit* QxSetupDlg::addEdit(int id, int kind) {
    auto* edit = new QxInputEdit(this);
    edit->valueKind = static_cast<QxInputEdit::ValueKind>(kind);
    edit->setObjectName(QString::number(id));
    // Registers the edit under its control id. The transfers look ids up with at(), which throws
    // for a missing one, so buildLayout has to create every edit they name.
    edits_.emplace(id, edit);
    return edit;
}

QScrollBar* QxSetupDlg::addBar(int id) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(QString::number(id));
    // Matches the 0..100 that barPosition returns.
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    // Lets eventFilter see the mouse release that ends a scroll.
    bar->installEventFilter(this);
    bars_.emplace(id, bar);
    return bar;
}

void QxSetupDlg::buildLayout() {
    auto* grid = new QGridLayout;
    int row = 0;
    // Shares the row counter with the direct addWidget calls below, so rows appear in the order of
    // the code.
    auto addRow = [&](const QString& label, QWidget* field, QWidget* bar) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (bar != nullptr) {
            grid->addWidget(bar, row, 2);
        }
        ++row;
    };
    swatch_ = new QxColorFrameCtrl(this);
    swatch_->setObjectName(QString::number(vaporIdColor));
    swatch_->setMinimumSize(40, 20);
    addRow(QStringLiteral("色："), swatch_, nullptr);
    addRow(QStringLiteral("不透明度の変化："),
           addEdit(vaporIdOpacity, QxInputEdit::NonNegativeReal), addBar(vaporIdOpacityBar));
    addRow(QStringLiteral("光源の影響："), addEdit(vaporIdLight, QxInputEdit::NonNegativeReal),
           addBar(vaporIdLightBar));
    addRow(QStringLiteral("計算精度："), addEdit(vaporIdPrecision, QxInputEdit::NonNegativeReal),
           nullptr);
    shadow_ = new QCheckBox(QStringLiteral("影を投げかける"), this);
    shadow_->setObjectName(QString::number(vaporIdShadow));
    grid->addWidget(shadow_, row++, 0, 1, 3);

    auto* turbulence = new QGroupBox(QStringLiteral("乱れの設定"), this);
    auto* tg = new QGridLayout(turbulence);
    int trow = 0;
    auto addTurbulenceRow = [&](const QString& label, QWidget* field, QWidget* bar) {
        tg->addWidget(new QLabel(label, turbulence), trow, 0);
        tg->addWidget(field, trow, 1);
        if (bar != nullptr) {
            tg->addWidget(bar, trow, 2);
        }
        ++trow;
    };
    addTurbulenceRow(QStringLiteral("上："), addEdit(vaporIdTop, QxInputEdit::Text),
                     addBar(vaporIdTopBar));
    addTurbulenceRow(QStringLiteral("下："), addEdit(vaporIdBottom, QxInputEdit::Text),
                     addBar(vaporIdBottomBar));
    addTurbulenceRow(QStringLiteral("大きさ："), addEdit(vaporIdSize, QxInputEdit::NonNegativeReal),
                     addBar(vaporIdSizeBar));
    addTurbulenceRow(QStringLiteral("強さ："),
                     addEdit(vaporIdStrength, QxInputEdit::NonNegativeReal),
                     addBar(vaporIdStrengthBar));
    auto* spin = new QWidget(turbulence);
    spin->setObjectName(QString::number(vaporIdSpin));
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    auto* up = new QToolButton(spin);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(spin);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    // Up asks for a change of −1 (one layer more), down for +1.
    connect(up, &QToolButton::clicked, this, [this] { onSpin(-1); });
    connect(down, &QToolButton::clicked, this, [this] { onSpin(1); });
    addTurbulenceRow(QStringLiteral("層の数："),
                     addEdit(vaporIdLayers, QxInputEdit::NonNegativeInteger), spin);
    grid->addWidget(turbulence, row++, 0, 1, 3);

    auto* reference = new QGroupBox(QStringLiteral("基準位置"), this);
    auto* rg = new QHBoxLayout(reference);
    const char16_t* const axes[] = {u"X：", u"Y：", u"Z："};
    for (int i = 0; i < 3; ++i) {
        rg->addWidget(new QLabel(QString::fromUtf16(axes[i]), reference));
        // Relies on the three reference ids being consecutive, 6018 to 6020; the transfers count
        // through them in the same way.
        rg->addWidget(addEdit(vaporIdRefX + i, QxInputEdit::Real));
    }
    grid->addWidget(reference, row++, 0, 1, 3);

    const QxSetupButtons buttons = makeSetupButtons(*this, QStringLiteral("ｷｬﾝｾﾙ"));
    connect(buttons.ok, &QPushButton::clicked, this, &QxSetupDlg::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QxSetupDlg::reject);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(setupButtonRow(buttons));
}

void QxSetupDlg::connectControls() {
    for (const auto& [id, bar] : bars_) {
        // The lambda outlives the loop, so it captures its own copy of the id.
        const int barId = id;
        // Qt emits this signal after moving the slider but before changing the value, which gives
        // onBarAction both positions. A plain setValue does not emit it.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, barId](int action) { onBarAction(barId, action); });
    }
    for (const auto& [id, edit] : edits_) {
        const int editId = id;
        connect(edit, &QLineEdit::editingFinished, this, [this, editId] { onEditLeft(editId); });
    }
    // Only stores the new state; no preview is sent for the shadow switch.
    connect(shadow_, &QCheckBox::clicked, this, [this] { transferToForm(false); });
    connect(swatch_, &QxColorFrameCtrl::colorAccepted, this, [this] {
        // With an unreadable number the user is told, and no preview is sent.
        if (transferToForm(true)) {
            preview();
        }
    });
}

// Reads every control even after one has failed. An unreadable edit leaves its field at the last
// good value, so handlers that ignore the result still work on usable numbers. The report flag
// decides whether the user hears of the first failure.
bool QxSetupDlg::transferToForm(bool report) {
    QLineEdit* failed = nullptr;
    auto real = [&](int id, float& field) {
        bool ok = false;
        const double v = edits_.at(id)->text().trimmed().toDouble(&ok);
        // Qt also reads inf and nan as numbers; both fail this comparison, as does 1e39.
        if (ok && std::fabs(v) <= std::numeric_limits<float>::max()) { // a float holds it
            field = static_cast<float>(v);
        } else if (failed == nullptr) {
            failed = edits_.at(id);
        }
    };
    real(vaporIdOpacity, form_.opacityChange);
    real(vaporIdLight, form_.lightInfluence);
    real(vaporIdPrecision, form_.precision);
    real(vaporIdTop, form_.top);
    real(vaporIdBottom, form_.bottomShown);
    real(vaporIdSize, form_.turbulenceSize);
    real(vaporIdStrength, form_.strength);
    for (int i = 0; i < 3; ++i) {
        real(vaporIdRefX + i, form_.reference[i]);
    }
    bool ok = false;
    // Read in 64 bits so that 4294967296 is refused and not cut down to 0.
    const qulonglong layers = edits_.at(vaporIdLayers)->text().trimmed().toULongLong(&ok);
    if (ok && layers <= 0xFFFFFFFFull) {
        form_.layers = static_cast<std::uint32_t>(layers);
    } else if (failed == nullptr) {
        failed = edits_.at(vaporIdLayers);
    }
    form_.castsShadow = shadow_->isChecked();
    form_.color = vaporDlgColorRef(swatch_->color());
    if (failed != nullptr && report) {
        refuseUnreadableNumber(*this, *failed, numberMessage());
    }
    return failed == nullptr;
}

// Rewrites every edit, so callers must have read pending input with transferToForm first or it
// would be lost. The bars are not touched; callers move those through setBar.
void QxSetupDlg::transferToControls() {
    auto setReal = [&](int id, float value) { edits_.at(id)->setText(vaporDlgNumber(value)); };
    setReal(vaporIdOpacity, form_.opacityChange);
    setReal(vaporIdLight, form_.lightInfluence);
    setReal(vaporIdPrecision, form_.precision);
    setReal(vaporIdTop, form_.top);
    setReal(vaporIdBottom, form_.bottomShown);
    setReal(vaporIdSize, form_.turbulenceSize);
    setReal(vaporIdStrength, form_.strength);
    for (int i = 0; i < 3; ++i) {
        setReal(vaporIdRefX + i, form_.reference[i]);
    }
    edits_.at(vaporIdLayers)->setText(QString::number(form_.layers));
    shadow_->setChecked(form_.castsShadow);
    swatch_->setColor(vaporDlgColor(form_.color));
}

void QxSetupDlg::setBar(int id, int position) {
    QScrollBar* bar = bars_.at(id);
    // With tracking on, setSliderPosition triggers a slider action of its own. Without the blocker
    // that would call onBarAction for this bar and could drag its partner in turn.
    const QSignalBlocker blocker(bar);
    bar->setSliderPosition(position);
    bar->setValue(position);
}

void QxSetupDlg::onBarAction(int id, int action) {
    // Takes in what has been typed so far, because the rewrite of all edits at the end would
    // otherwise replace it with older values.
    transferToForm(false);
    QScrollBar* bar = bars_.at(id);
    // The bar has already moved its slider for the action; its value is
    // still the position before it.
    const QxVaporForm::ScrollResult r =
        form_.scroll(id, scrollRequestOf(action), bar->value(), bar->sliderPosition());
    // Once this handler returns, Qt takes the slider position over as the bar's value. Qt also
    // limits it to 0..100, while the form's field keeps the unlimited result.
    bar->setSliderPosition(r.position);
    if (r.draggedPartner != 0) {
        // The partner was set to the same number by the form, so both bars share one position.
        setBar(r.draggedPartner, r.position);
    }
    transferToControls();
}

void QxSetupDlg::onEditLeft(int id) {
    transferToForm(false);
    // The bar follows the typed value, for example 0.35 moves it to about 35; edits without a bar
    // skip this.
    if (const int bar = vaporDlgBarOfEdit(id); bar != 0) {
        setBar(bar, form_.barPosition(bar));
    }
    // True only when the two edges had crossed. Leaving the top has moved the bottom, and the
    // other way round, so the partner's bar follows. Only then are the texts rewritten; otherwise
    // the user's input stays as typed.
    if (form_.editLeft(id)) {
        const int partner = id == vaporIdTop ? vaporIdBottomBar : vaporIdTopBar;
        setBar(partner, form_.barPosition(partner));
        transferToControls();
    }
    preview();
}

void QxSetupDlg::onSpin(int delta) {
    // Steps from the typed count; if that text is unreadable, from the last good one.
    transferToForm(false);
    form_.spin(delta);
    transferToControls();
    preview();
}

void QxSetupDlg::preview() {
    std::array<std::uint8_t, vaporBlockSize> block = form_.previewBlock();
    sendPreviewBlock(block, index_);
}

void QxSetupDlg::accept() {
    // Parsing comes first: the form's checks would otherwise judge the old value behind an
    // unreadable edit. Either refusal returns without closing the dialog, so the input can be
    // corrected.
    if (!transferToForm(true)) {
        return;
    }
    const std::u16string error = form_.confirmationError();
    if (!error.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdU16String(error));
        return;
    }
    QDialog::accept();
}

bool QxSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    // The end of a scroll: the mouse lets go of a bar (thumb, arrow or track).
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const auto& [id, bar] : bars_) {
            if (bar == watched) {
                // The scroll steps themselves send no preview, so a drag produces one when it
                // ends.
                transferToForm(false);
                preview();
                break;
            }
        }
    }
    // The event is only observed and then passed on, since the bar needs the release to end its
    // own drag.
    return QDialog::eventFilter(watched, event);
}
