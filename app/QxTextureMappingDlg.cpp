/*
 * Builds the texture settings window and carries values between its controls and the form held by
 * the operation's handler. A user action usually takes one path: the slot checks handler_,
 * readControls() copies the controls into the form, the handler acts on the form, and where needed
 * showFormValues() or showEnabling() brings the window up to date. The form holds the values and
 * the expanded state. Once detach() has cleared handler_, the slots do nothing.
 */
#include "app/QxTextureMappingDlg.h"

#include "app/QxSelectTextureDlg.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "document/CMy3DViewDoc.h"
#include "materials/textures/QxTextureMappingHandler.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// The order of the items matters: the form stores the bare index of the chosen one.
QComboBox* textureMappingDlgCombo(QWidget* parent, int id, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

} // namespace

// Only the handler's address is kept, so detach() has to be called before the handler goes away.
QxTextureMappingDlg::QxTextureMappingDlg(QxTextureMappingHandler& handler,
                                         QxTextureMappingDlgServices services, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("テクスチャの設定"), parent), handler_(&handler),
      services_(std::move(services)) {
    setObjectName(QString::number(dialogId));
    kind_ = textureMappingDlgCombo(this, kindId,
                                   {"標準", "凹凸", "透明度", "光沢", "反射率", "クリッピング", "発光"});
    method_ = textureMappingDlgCombo(this, methodId, {"平行投影", "円筒", "球", "直方体"});
    direction_ = textureMappingDlgCombo(this, directionId,
                                        {"Ｘ軸正から", "Ｘ軸負から", "Ｙ軸正から", "Ｙ軸負から",
                                         "Ｚ軸正から", "Ｚ軸負から", "視線方向", "自動"});
    QPushButton* choose = makeButton(QStringLiteral("選択..."), chooseId);
    apply_ = makeButton(QStringLiteral("適用"), applyId);
    // The button stays hidden, but onApply() is also what the number fields call when an edit is
    // finished.
    apply_->hide();
    expand_ = new QxIconToggleButton(this);
    expand_->setObjectName(QString::number(expandId));
    ok_ = makeOkButton();
    QPushButton* cancel = makeCancelButton();
    delete_ = makeButton(QStringLiteral("削除"), deleteId);

    auto* upper = new QGridLayout;
    upper->addWidget(new QLabel(QStringLiteral("テクスチャの種類："), this), 0, 0);
    upper->addWidget(kind_, 0, 1);
    upper->addWidget(choose, 0, 2);
    upper->addWidget(new QLabel(QStringLiteral("貼り付け方法："), this), 1, 0);
    upper->addWidget(method_, 1, 1);
    upper->addWidget(new QLabel(QStringLiteral("投影方向："), this), 2, 0);
    upper->addWidget(direction_, 2, 1);
    upper->addWidget(expand_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    lowerPart_ = new QWidget(this);
    auto* lower = new QGridLayout(lowerPart_);
    modes_ = new QButtonGroup(this);
    int row = 0;
    // The row doubles as the button's id in the group, so the ids 0, 1 and 2 are the mode values
    // stored in the form. Reordering these entries would change the meaning of the mode and of
    // button(1) and button(2) in showEnabling().
    for (const auto& [id, text] : {std::pair{modeStartId, "開始位置/枚数の指定"},
                                   std::pair{modeRotationId, "回転角度の指定"},
                                   std::pair{modeBaseId, "基準点の指定"}}) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), lowerPart_);
        radio->setObjectName(QString::number(id));
        modes_->addButton(radio, row);
        lower->addWidget(radio, row++, 0, 1, 2);
    }
    QPushButton* reset = makeButton(QStringLiteral("0"), resetId, lowerPart_);
    // The radio buttons span columns 0 and 1, which leaves column 2 free beside the third one.
    lower->addWidget(reset, 2, 2);
    auto field = [this](int id) { return makeRealField(lowerPart_, id, QxInputEdit::Real); };
    startU_ = field(startUId);
    startV_ = field(startVId);
    countU_ = field(countUId);
    countV_ = field(countVId);
    rotation_ = field(rotationId);
    baseX_ = field(baseXId);
    baseY_ = field(baseYId);
    baseZ_ = field(baseZId);
    // The fields follow the three radio rows and take rows 3 to 7.
    row = 3;
    for (const auto& [edit, text] : {std::pair{startU_, "横方向開始位置："},
                                     std::pair{startV_, "縦方向開始位置："},
                                     std::pair{countU_, "横方向枚数："},
                                     std::pair{countV_, "縦方向枚数："},
                                     std::pair{rotation_, "回転角度："}}) {
        lower->addWidget(new QLabel(QString::fromUtf8(text), lowerPart_), row, 0);
        lower->addWidget(edit, row++, 1);
    }
    // The loop has already moved past the last field, so row - 1 is row 7, that of the rotation
    // angle.
    lower->addWidget(new QLabel(QStringLiteral("度"), lowerPart_), row - 1, 2);
    auto* base = new QGroupBox(QStringLiteral("基準点"), lowerPart_);
    auto* baseGrid = new QGridLayout(base);
    baseGrid->addWidget(makeFieldLabel(base, QStringLiteral("Ｘ："), 1670, 0), 0, 0);
    baseGrid->addWidget(baseX_, 0, 1);
    baseGrid->addWidget(makeFieldLabel(base, QStringLiteral("Ｙ："), 1671, 1), 1, 0);
    baseGrid->addWidget(baseY_, 1, 1);
    baseGrid->addWidget(makeFieldLabel(base, QStringLiteral("Ｚ："), 1672, 2), 2, 0);
    baseGrid->addWidget(baseZ_, 2, 1);
    // Spans rows 3 to 6 in a column of its own, beside the start and count fields.
    lower->addWidget(base, 3, 3, 4, 1);

    // The buttons stand above the lower part, so they stay in view when it is collapsed.
    auto* content = new QVBoxLayout(this);
    content->addLayout(upper);
    content->addLayout(buttons);
    content->addWidget(lowerPart_);

    // These signals come from user actions only. Values set by showFormValues() therefore do not
    // run the slots again.
    connect(kind_, &QComboBox::activated, this, [this] { onKindChanged(); });
    connect(method_, &QComboBox::activated, this, [this] { onMethodChanged(); });
    connect(direction_, &QComboBox::activated, this, [this] { onDirectionChanged(); });
    connect(choose, &QPushButton::clicked, this, [this] { chooseTexture(); });
    connect(apply_, &QPushButton::clicked, this, [this] { onApply(); });
    connect(delete_, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(reset, &QPushButton::clicked, this, [this] { onResetPressed(); });
    connect(expand_, &QPushButton::clicked, this, [this] {
        if (handler_ == nullptr)
            return;
        // The form's state is toggled first and the window then follows it, so the two cannot
        // disagree after a click.
        handler_->form().toggleExpanded();
        collapseLowerParts(!handler_->form().isExpanded(), expand_, {lowerPart_});
    });
    connect(modes_, &QButtonGroup::idClicked, this, [this] {
        if (handler_ == nullptr)
            return;
        readControls();
        handler_->onModeChanged();
    });
    // editingFinished comes with Return or the loss of focus, so a half-typed number is not
    // applied.
    for (Qx3DViewInputEdit* edit :
         {startU_, startV_, countU_, countV_, rotation_, baseX_, baseY_, baseZ_})
        connect(edit, &QLineEdit::editingFinished, this, [this] { onApply(); });

    // Has to come last, as showFormValues() uses nearly all the controls created above.
    collapseLowerParts(true, expand_, {lowerPart_});
    showFormValues();
}

// Needs a non-null handler_, which each caller checks beforehand.
void QxTextureMappingDlg::readControls() {
    QxTextureMappingSettings& v = handler_->form().values;
    // Qt reports -1 when nothing is selected; the form then gets 0, the first choice. The same
    // holds for the mode.
    v.kind = std::max(0, kind_->currentIndex());
    v.method = std::max(0, method_->currentIndex());
    v.direction = std::max(0, direction_->currentIndex());
    v.mode = std::max(0, modes_->checkedId());
    v.startU = readRealField(*startU_);
    v.startV = readRealField(*startV_);
    v.countU = readRealField(*countU_);
    v.countV = readRealField(*countV_);
    v.rotation = readRealField(*rotation_);
    v.baseX = readRealField(*baseX_);
    v.baseY = readRealField(*baseY_);
    v.baseZ = readRealField(*baseZ_);
}

void QxTextureMappingDlg::showFormValues() {
    // The check is made here because the method is public and can be called after detach().
    if (handler_ == nullptr)
        return;
    const QxTextureMappingSettings& v = handler_->form().values;
    kind_->setCurrentIndex(v.kind);
    method_->setCurrentIndex(v.method);
    direction_->setCurrentIndex(v.direction);
    // No radio button has an id outside 0 to 2; for such a mode the group keeps its present
    // choice.
    if (QAbstractButton* radio = modes_->button(v.mode))
        radio->setChecked(true);
    showRealField(*startU_, v.startU);
    showRealField(*startV_, v.startV);
    showRealField(*countU_, v.countU);
    showRealField(*countV_, v.countV);
    showRealField(*rotation_, v.rotation);
    showRealField(*baseX_, v.baseX);
    showRealField(*baseY_, v.baseY);
    showRealField(*baseZ_, v.baseZ);
    showEnabling();
}

// Like readControls(), this relies on the caller for a non-null handler_.
void QxTextureMappingDlg::showEnabling() {
    const QxTextureMappingForm& form = handler_->form();
    ok_->setEnabled(form.isOkEnabled());
    apply_->setEnabled(form.isOkEnabled());
    expand_->setEnabled(form.isExpandEnabled());
    delete_->setEnabled(form.isDeleteEnabled());
    kind_->setEnabled(form.isKindEnabled());
    const bool projection = form.areProjectionControlsEnabled();
    // The start and count fields and the first mode are not in this list, so they stay usable
    // without projection. The buttons 1 and 2 exist from the constructor on, so the pointers are
    // not null.
    for (QWidget* control : std::initializer_list<QWidget*>{
             direction_, method_, modes_->button(1), modes_->button(2), rotation_, baseX_, baseY_,
             baseZ_})
        control->setEnabled(projection);
}

void QxTextureMappingDlg::onKindChanged() {
    if (handler_ == nullptr)
        return;
    readControls();
    // The service is optional. It gets the new kind only after readControls() has stored it in the
    // form, and before the handler reacts to the change.
    if (services_.setDrawingTextureType)
        services_.setDrawingTextureType(handler_->form().values.kind);
    handler_->onKindChanged();
    showEnabling();
}

void QxTextureMappingDlg::onMethodChanged() {
    if (handler_ == nullptr)
        return;
    readControls();
    // The applied mark is cleared before the mapping is applied; onApply() leaves the mark as it
    // is.
    handler_->setApplied(false);
    handler_->applyMapping();
}

void QxTextureMappingDlg::onDirectionChanged() {
    if (handler_ == nullptr)
        return;
    readControls();
    handler_->onDirectionChanged();
    // Shows again whatever the handler has changed in the form. The controls were read first, so
    // text typed so far is not lost when the fields are rewritten.
    showFormValues();
}

void QxTextureMappingDlg::onResetPressed() {
    if (handler_ == nullptr)
        return;
    // Brings the form up to date before the reset, since showFormValues() then overwrites every
    // field from it.
    readControls();
    handler_->onResetPressed();
    showFormValues();
}

void QxTextureMappingDlg::onApply() {
    if (handler_ == nullptr)
        return;
    readControls();
    handler_->applyMapping();
}

void QxTextureMappingDlg::chooseTexture() {
    if (handler_ == nullptr)
        return;
    readControls();
    CMy3DViewDoc& document = handler_->targetDocument();
    QWidget* pane = services_.textureListPane ? services_.textureListPane() : nullptr;
    // The earlier state is remembered so that a pane that was already disabled is not enabled
    // afterwards.
    const bool paneWasEnabled = pane != nullptr && pane->isEnabled();
    if (paneWasEnabled)
        pane->setEnabled(false);
    QxSelectTextureDlg chooser(document, this);
    const auto& list = document.getTextureList();
    const auto current = std::find(list.begin(), list.end(), handler_->texture());
    // The position is the index in the document's list: the third texture gives 2, and a texture
    // that is not in the list gives -1, for no selection.
    chooser.form().setCurrentPosition(current == list.end() ? -1
                                                            : static_cast<int>(current - list.begin()));
    // exec() runs its own event loop, during which detach() may clear handler_. The pane is
    // enabled again before that is checked, so the early return below does not leave it disabled.
    const bool accepted = chooser.exec() == QDialog::Accepted;
    if (paneWasEnabled)
        pane->setEnabled(true);
    // The operation may have ended while the chooser ran.
    if (!accepted || handler_ == nullptr)
        return;
    const int position = chooser.form().currentPosition();
    // The chooser can be accepted with nothing selected, and the position must fit the list before
    // it is used as an index.
    if (position < 0 || position >= static_cast<int>(list.size()))
        return;
    handler_->chooseTexture(list[static_cast<std::size_t>(position)]);
    showEnabling();
}

void QxTextureMappingDlg::onDelete() {
    if (handler_ == nullptr)
        return;
    readControls();
    // The operation ends inside: nothing is touched afterwards.
    handler_->deleteKind();
}

void QxTextureMappingDlg::accept() {
    if (handler_ == nullptr)
        return;
    readControls();
    // Stands before commit(), after which this method no longer touches the handler.
    handler_->form().rememberForNextTime();
    // The base class's accept() is not called, so what follows is left to the handler; reject()
    // does the same through cancel().
    handler_->commit();
}

void QxTextureMappingDlg::reject() {
    if (handler_ == nullptr)
        return;
    readControls();
    handler_->cancel();
}

std::unique_ptr<QxOptionWindow> openTextureMappingDlg(QxTextureMappingHandler& handler,
                                                      QxTextureMappingDlgServices services,
                                                      QWidget* parent) {
    // The services are moved into the dialog, and the new dialog is handed on to
    // showOptionDialog(), whose result is what the caller owns.
    auto* dialog = new QxTextureMappingDlg(handler, std::move(services), parent);
    return showOptionDialog(dialog, optionWindowOrigin(handler.viewServices()));
}
