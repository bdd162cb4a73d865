/*
 * Shows a reproduction form as a dialog with a count, two order boxes and four pages for move,
 * rotation, scaling and mirroring, reached by tabs when expanded and by radio buttons when not.
 * The form holds the stored state: the take functions copy controls into form_->values and the
 * show functions copy it back. A page is taken before it is left, and shownPage_ remembers which
 * page that is, as the tab widget has already moved when its signal arrives. Once form_ is null
 * the handlers do nothing.
 */
#include "app/dialogs/QxFigureReproduceDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSweepDlgParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

using ReproduceForm = QxFigureReproduceForm;

// A group of three real fields with their labels (ids firstLabelId …).
std::array<Qx3DViewInputEdit*, 3> reproduceFieldGroup(QWidget* page, QLayout* into,
                                                      const QString& title,
                                                      const std::array<int, 3>& ids,
                                                      const std::array<QString, 3>& labels,
                                                      int firstLabelId) {
    auto* group = new QGroupBox(title, page);
    auto* grid = new QGridLayout(group);
    std::array<Qx3DViewInputEdit*, 3> edits{};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[static_cast<std::size_t>(i)], group);
        // The names follow the group and not the page: 1670 gives 1670 to 1672, and each of the
        // four pages uses these again, so a lookup by name has to start from the page and not from
        // the dialog.
        label->setObjectName(QString::number(firstLabelId + i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edits[static_cast<std::size_t>(i)] =
            makeRealField(group, ids[static_cast<std::size_t>(i)], QxInputEdit::Real);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[static_cast<std::size_t>(i)], i, 1);
    }
    into->addWidget(group);
    return edits;
}

const std::array<QString, 3> reproduceAxisLabels{QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                                                 QStringLiteral("Ｚ：")};

bool takeReproduceFields(const std::array<Qx3DViewInputEdit*, 3>& fields, QxFloat3& out) {
    // Collected in a temporary so that out changes only if all three fields hold finite numbers;
    // with "1", "x" and "3" the stored vector stays whole.
    QxFloat3 taken{};
    for (std::size_t i = 0; i < 3; ++i)
        if (!takeFiniteReal(*fields[i], taken[i]))
            return false;
    out = taken;
    return true;
}

void showReproduceFields(const std::array<Qx3DViewInputEdit*, 3>& fields, const QxFloat3& v) {
    for (std::size_t i = 0; i < 3; ++i)
        showRealField(*fields[i], v[i]);
}

// "図形の中心" and "原点" side by side, as the rotation and mirror pages put
// their centre.
struct CentreButtons {
    QPushButton* selection;
    QPushButton* origin;
};

CentreButtons addCentreButtons(QWidget* page, QBoxLayout* into) {
    const CentreButtons buttons{
        makeSideButton(QStringLiteral("図形の中心"), ReproduceForm::selectionCentreId, page),
        makeSideButton(QStringLiteral("原点"), ReproduceForm::originId, page)};
    auto* row = new QHBoxLayout;
    row->addWidget(buttons.selection);
    row->addWidget(buttons.origin);
    into->addLayout(row);
    return buttons;
}

QCheckBox* reproduceCheck(QWidget* page, const QString& text, int id) {
    auto* box = new QCheckBox(text, page);
    box->setObjectName(QString::number(id));
    return box;
}

} // namespace

QxFigureReproduceDlg::QxFigureReproduceDlg(QxFigureReproduceForm& form, QWidget* parent)
    : QxSweepOptionDlg(QStringLiteral("図形の複製"), form, parent) {
    count_ = makeCountField(this, ReproduceForm::countId, ReproduceForm::minimumCount);
    count_->hasMaximum = true;
    count_->intMaximum = ReproduceForm::maximumCount;
    moveOrder_ = new QComboBox(this);
    moveOrder_->setObjectName(QString::number(ReproduceForm::moveOrderId));
    rotationOrder_ = new QComboBox(this);
    rotationOrder_->setObjectName(QString::number(ReproduceForm::rotationOrderId));
    for (QComboBox* combo : {moveOrder_, rotationOrder_})
        combo->addItems({QStringLiteral("1"), QStringLiteral("2")});
    expand_ = new QxIconToggleButton(this);
    expand_->setObjectName(QString::number(ReproduceForm::expandId));
    expand_->setAutoDefault(false);

    radioBox_ = new QWidget(this);
    auto* radioLayout = new QHBoxLayout(radioBox_);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    auto* radioGroup = new QButtonGroup(this);
    const QString radioTexts[4] = {QStringLiteral("移動"), QStringLiteral("回転"),
                                   QStringLiteral("拡大"), QStringLiteral("反転")};
    for (int m = 0; m < 4; ++m) {
        auto* radio = new QRadioButton(radioTexts[m], radioBox_);
        radio->setObjectName(QString::number(ReproduceForm::modeRadioIds[static_cast<std::size_t>(m)]));
        radioGroup->addButton(radio, m);
        radioLayout->addWidget(radio);
        radios_[static_cast<std::size_t>(m)] = radio;
    }

    sheet_ = new QTabWidget(this);
    sheet_->setObjectName(QString::number(ReproduceForm::sheetFrameId));
    // The order of the tabs has to match the mode numbers used by takePage and showPage, as a tab
    // index is passed to them unchanged.
    sheet_->addTab(makeMovePage(), QStringLiteral("移動"));
    sheet_->addTab(makeRotatePage(), QStringLiteral("回転"));
    sheet_->addTab(makeScalePage(), QStringLiteral("拡大/縮小"));
    sheet_->addTab(makeMirrorPage(), QStringLiteral("反転"));

    QPushButton* ok = makeOkButton(QStringLiteral("複製実行"));
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton();

    auto* top = new QGridLayout;
    top->addWidget(makeFieldLabel(this, QStringLiteral("複製回数：")), 0, 0);
    top->addWidget(count_, 0, 1);
    top->addWidget(ok, 0, 2);
    auto* order = new QGroupBox(QStringLiteral("適用順"), this);
    auto* orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(makeFieldLabel(order, QStringLiteral("移動：")));
    orderLayout->addWidget(moveOrder_);
    orderLayout->addWidget(makeFieldLabel(order, QStringLiteral("回転：")));
    orderLayout->addWidget(rotationOrder_);
    moveOrder_->setParent(order);
    rotationOrder_->setParent(order);
    top->addWidget(order, 1, 0, 1, 2);
    top->addWidget(cancel, 1, 2);
    top->addWidget(expand_, 2, 2, Qt::AlignRight);
    top->addWidget(radioBox_, 2, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(sheet_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires on a user's choice only, so the setCurrentIndex calls in showFormValues do
    // not come back here. The top fields are taken first, or the redisplay would put the old count
    // over a newly typed one; a count that cannot be read stops the choice with a message.
    connect(moveOrder_, &QComboBox::activated, this, [this](int index) {
        if (form_ == nullptr || !takeDialog())
            return;
        form_->chooseMoveOrder(index);
        showFormValues();
    });
    connect(rotationOrder_, &QComboBox::activated, this, [this](int index) {
        if (form_ == nullptr || !takeDialog())
            return;
        form_->chooseRotationOrder(index);
        showFormValues();
    });
    connect(radioGroup, &QButtonGroup::idClicked, this, [this](int chosen) {
        if (form_ == nullptr)
            return;
        // The result is not tested: a bad count brings the message, the page can still change, and
        // showFormValues then puts the stored count back.
        takeDialog();
        if (!switchToPage(chosen))
            return;
        form_->chooseMode(sheet_->currentIndex());
        showFormValues();
    });
    connect(expand_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        takeDialog();
        // While collapsed, the radio buttons show the mode and the tabs are hidden, so the tab of
        // that mode is brought up before expanding. If the current page cannot be taken, the
        // dialog stays collapsed.
        if (!form_->expanded && !switchToPage(form_->mode))
            return;
        form_->toggleExpanded();
        showFormValues();
        showLayout();
    });
    // Connected only after the four addTab calls, because the first of them makes its tab current
    // and would emit currentChanged before the other pages exist.
    connect(sheet_, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });

    colorAxisLabels(this);
    shownPage_ = form_->activePage;
    {
        const QSignalBlocker blocker(sheet_);
        sheet_->setCurrentIndex(form_->activePage);
    }
    showFormValues();
    showLayout();
}

QWidget* QxFigureReproduceDlg::makeMovePage() {
    auto* page = new QWidget;
    page->setObjectName(QString::number(ReproduceForm::pageIds[0]));
    auto* layout = new QVBoxLayout(page);
    move_ = reproduceFieldGroup(page, layout, QStringLiteral("移動量"), ReproduceForm::moveIds,
                                reproduceAxisLabels, 1670);
    layout->addStretch(1);
    return page;
}

QWidget* QxFigureReproduceDlg::makeRotatePage() {
    auto* page = new QWidget;
    page->setObjectName(QString::number(ReproduceForm::pageIds[1]));
    auto* layout = new QVBoxLayout(page);
    angles_ = reproduceFieldGroup(
        page, layout, QStringLiteral("回転角度"), ReproduceForm::angleIds,
        {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："), QStringLiteral("Ｚ軸：")}, 1670);
    rotationCentre_ = reproduceFieldGroup(page, layout, QStringLiteral("回転中心"),
                                          ReproduceForm::rotationCentreIds, reproduceAxisLabels,
                                          1673);
    const CentreButtons centre = addCentreButtons(page, layout);
    rotatePositionOnly_ = reproduceCheck(page, QStringLiteral("図形の位置のみ回転"),
                                         ReproduceForm::rotatePositionOnlyId);
    moveRotationCentre_ =
        reproduceCheck(page, QStringLiteral("回転中心を移動"), ReproduceForm::moveCentreId);
    layout->addWidget(rotatePositionOnly_);
    layout->addWidget(moveRotationCentre_);
    // The stored values replace whatever was typed and not taken.
    for (const auto& [button, press] :
         {std::pair{centre.selection, &ReproduceForm::setRotationCentreToSelection},
          std::pair{centre.origin, &ReproduceForm::setRotationCentreToOrigin}}) {
        // press is a pointer to a member function of the form, so both buttons share one handler.
        // Only the rotation page is redisplayed; the count and the order boxes keep what has been
        // entered in them.
        connect(button, &QPushButton::clicked, this, [this, press] {
            if (form_ == nullptr)
                return;
            (form_->*press)();
            showPage(ReproduceForm::rotateMode);
        });
    }
    return page;
}

QWidget* QxFigureReproduceDlg::makeScalePage() {
    auto* page = new QWidget;
    page->setObjectName(QString::number(ReproduceForm::pageIds[2]));
    auto* layout = new QVBoxLayout(page);
    scale_ = reproduceFieldGroup(page, layout, QStringLiteral("拡大率"), ReproduceForm::scaleIds,
                                 reproduceAxisLabels, 1670);
    sameRatio_ = reproduceCheck(page, QStringLiteral("同じ拡大率"), ReproduceForm::sameRatioId);
    layout->addWidget(sameRatio_);
    layout->addStretch(1);
    connect(sameRatio_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_ == nullptr)
            return;
        // The old flag is kept because the box has already changed when clicked arrives. If one of
        // the scale fields holds no finite number, nothing is stored and the box returns to this
        // flag; otherwise box and form would disagree.
        const bool before = form_->values.sameRatio;
        if (!takePage(ReproduceForm::scaleMode)) {
            const QSignalBlocker blocker(sameRatio_);
            sameRatio_->setChecked(before);
            refuseText();
            return;
        }
        form_->setSameRatio(on);
        showPage(ReproduceForm::scaleMode);
    });
    return page;
}

QWidget* QxFigureReproduceDlg::makeMirrorPage() {
    auto* page = new QWidget;
    page->setObjectName(QString::number(ReproduceForm::pageIds[3]));
    auto* layout = new QVBoxLayout(page);
    mirrorDirection_ = reproduceFieldGroup(page, layout, QStringLiteral("反転方向"),
                                           ReproduceForm::mirrorDirectionIds,
                                           reproduceAxisLabels, 1670);
    mirrorCentre_ = reproduceFieldGroup(page, layout, QStringLiteral("反転中心"),
                                        ReproduceForm::mirrorCentreIds, reproduceAxisLabels, 1673);
    const CentreButtons centre = addCentreButtons(page, layout);
    moveMirrorCentre_ =
        reproduceCheck(page, QStringLiteral("反転中心を移動"), ReproduceForm::moveCentreId);
    layout->addWidget(moveMirrorCentre_);
    // These take the page first.
    const auto setCentre = [this](bool toSelection) {
        // The mirror fields are read before the centre is replaced, so a typed direction survives.
        // A field that cannot be read stops the button, in contrast to the rotation page, whose
        // buttons do not read the fields first.
        if (form_ == nullptr)
            return;
        if (!takePage(ReproduceForm::mirrorMode)) {
            refuseText();
            return;
        }
        if (toSelection)
            form_->setMirrorCentreToSelection();
        else
            form_->setMirrorCentreToOrigin();
        showPage(ReproduceForm::mirrorMode);
    };
    connect(centre.selection, &QPushButton::clicked, this, [setCentre] { setCentre(true); });
    connect(centre.origin, &QPushButton::clicked, this, [setCentre] { setCentre(false); });
    connect(moveMirrorCentre_, &QCheckBox::clicked, this, [this] {
        // The box needs no setter call on the form; taking the page stores its state together with
        // the six fields.
        if (form_ != nullptr && !takePage(ReproduceForm::mirrorMode))
            refuseText();
    });
    return page;
}

void QxFigureReproduceDlg::refuseText() { showDialogMessage(this, numberMessage()); }

bool QxFigureReproduceDlg::takePage(int page) {
    if (form_ == nullptr)
        return false;
    // Works on a copy that replaces form_->values only if the whole page could be read. On the
    // rotation page, good angles with "abc" in a centre field store nothing, neither the angles
    // nor the two check boxes. A page number outside the four modes reads nothing and counts as
    // success.
    QxFigureReproduceValues taken = form_->values;
    bool ok = true;
    switch (page) {
    case ReproduceForm::moveMode:
        ok = takeReproduceFields(move_, taken.move);
        break;
    case ReproduceForm::rotateMode:
        ok = takeReproduceFields(angles_, taken.angles) &&
             takeReproduceFields(rotationCentre_, taken.rotationCentre);
        taken.rotatePositionOnly = rotatePositionOnly_->isChecked();
        taken.moveRotationCentre = moveRotationCentre_->isChecked();
        break;
    case ReproduceForm::scaleMode:
        ok = takeReproduceFields(scale_, taken.scale);
        taken.sameRatio = sameRatio_->isChecked();
        break;
    case ReproduceForm::mirrorMode:
        ok = takeReproduceFields(mirrorDirection_, taken.mirrorDirection) &&
             takeReproduceFields(mirrorCentre_, taken.mirrorCentre);
        taken.moveMirrorCentre = moveMirrorCentre_->isChecked();
        break;
    default:
        break;
    }
    if (ok)
        form_->values = taken;
    return ok;
}

bool QxFigureReproduceDlg::takeDialog() {
    if (form_ == nullptr)
        return false;
    // Reads only the count and the order boxes; the current page is left to switchToPage. Unlike
    // takeFields this shows the message itself, so callers need not add one.
    if (!takeTopFields()) {
        refuseText();
        return false;
    }
    return true;
}

bool QxFigureReproduceDlg::takeFields() {
    // The page comes first: if the count is then refused, the page's values are already stored,
    // while a refused page leaves the top fields unread. No message is shown here, so a caller has
    // only the result to go by.
    return takePage(sheet_->currentIndex()) && takeTopFields();
}

bool QxFigureReproduceDlg::takeTopFields() {
    bool ok = false;
    // Empty text, fractions and numbers beyond 64 bits fail in toLongLong, and a negative count is
    // refused as well. Any other number goes through clampedCount, so a count over the maximum is
    // not refused here. The order boxes are stored only after the count has passed.
    const long long count = count_->text().trimmed().toLongLong(&ok);
    if (!ok || count < 0)
        return false;
    form_->values.count = ReproduceForm::clampedCount(count);
    form_->values.moveOrder = moveOrder_->currentIndex();
    form_->values.rotationOrder = rotationOrder_->currentIndex();
    return true;
}

void QxFigureReproduceDlg::showPage(int page) {
    if (form_ == nullptr)
        return;
    const QxFigureReproduceValues& v = form_->values;
    switch (page) {
    case ReproduceForm::moveMode:
        showReproduceFields(move_, v.move);
        break;
    case ReproduceForm::rotateMode:
        showReproduceFields(angles_, v.angles);
        showReproduceFields(rotationCentre_, v.rotationCentre);
        // setChecked emits no clicked signal, so the click handlers of the check boxes do not run
        // while a page is being filled.
        rotatePositionOnly_->setChecked(v.rotatePositionOnly);
        moveRotationCentre_->setChecked(v.moveRotationCentre);
        break;
    case ReproduceForm::scaleMode:
        showReproduceFields(scale_, v.scale);
        sameRatio_->setChecked(v.sameRatio);
        // With the same ratio only the X field can be edited. The disabled Y and Z fields are
        // still read by takePage, so they have to hold valid numbers, which come from the display
        // above.
        scale_[1]->setEnabled(!v.sameRatio);
        scale_[2]->setEnabled(!v.sameRatio);
        break;
    case ReproduceForm::mirrorMode:
        showReproduceFields(mirrorDirection_, v.mirrorDirection);
        showReproduceFields(mirrorCentre_, v.mirrorCentre);
        moveMirrorCentre_->setChecked(v.moveMirrorCentre);
        break;
    default:
        break;
    }
}

void QxFigureReproduceDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    showCountField(*count_, static_cast<int>(form_->values.count));
    moveOrder_->setCurrentIndex(form_->values.moveOrder);
    rotationOrder_->setCurrentIndex(form_->values.rotationOrder);
    // All four pages are filled, hidden ones too, so text typed but not yet taken is replaced; a
    // caller that has to keep it must take the fields first.
    for (int page = 0; page < 4; ++page)
        showPage(page);
    {
        // shownPage_ may still name the old page at this point, so an unblocked signal would make
        // pageChanged take that page and activate the new one again. The tab itself still changes,
        // as only the widget's outgoing signal is silenced.
        const QSignalBlocker blocker(sheet_);
        sheet_->setCurrentIndex(form_->activePage);
        shownPage_ = form_->activePage;
    }
    if (form_->mode >= 0 && form_->mode < 4)
        radios_[static_cast<std::size_t>(form_->mode)]->setChecked(true);
}

void QxFigureReproduceDlg::showLayout() {
    if (form_ == nullptr)
        return;
    sheet_->setVisible(form_->expanded);
    radioBox_->setVisible(!form_->expanded);
    expand_->setState(!form_->expanded);
    adjustSize();
}

bool QxFigureReproduceDlg::switchToPage(int page) {
    if (page == sheet_->currentIndex())
        return true;
    // The page being left is taken before the tab moves, so a refusal needs no rollback: text and
    // tab stay as they are.
    if (!takePage(shownPage_)) {
        refuseText();
        return false;
    }
    {
        const QSignalBlocker blocker(sheet_);
        sheet_->setCurrentIndex(page);
    }
    shownPage_ = page;
    form_->activatePage(page);
    showPage(page);
    return true;
}

void QxFigureReproduceDlg::pageChanged(int index) {
    if (form_ == nullptr || index == shownPage_)
        return;
    // The tab has already moved, so shownPage_ names the page just left, whose controls must be
    // read. With 0 shown and 2 clicked, page 0 is taken; if that fails the tab returns to 0,
    // blocked so that the return is not reported as another change, and the message appears only
    // after the blocker has gone.
    if (!takePage(shownPage_)) {
        {
            const QSignalBlocker blocker(sheet_);
            sheet_->setCurrentIndex(shownPage_);
        }
        refuseText();
        return;
    }
    shownPage_ = index;
    form_->activatePage(index);
    showPage(index);
}

std::unique_ptr<QxOptionWindow> openFigureReproduceDlg(QxFigureReproduceForm& form,
                                                       QWidget* parent) {
    return showAtFormPlace<QxFigureReproduceDlg>(form, parent);
}
