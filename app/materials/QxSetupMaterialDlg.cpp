/*
 * Builds the material editor's controls and keeps them, the model and the two previews in step.
 * Typically a control's signal changes the model, then afterApply reloads the controls from the
 * model and updates the owner's list entry. While loadControls fills the controls it holds
 * loading_, so the signals this sets off are not taken for user input. Slider and colour drags
 * reach the model as they go but are applied on release. The constructor builds the controls
 * before it loads them, then registers the editor as the target of plug-in previews; the
 * destructor gives that registration up.
 */
#include "app/materials/QxSetupMaterialDlg.h"

#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxMFCColorPickerCtrl.h"
#include "view/QxDialogMessage.h"
#include "app/materials/QxMaterialFolders.h"
#include "app/materials/QxMaterialIOFileDlg.h"
#include "app/materials/QxMaterialPreviewBox.h"
#include "app/materials/QxPopupScreenPlacement.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg_AddKfmDlg.h"
#include "app/materials/QxSetupMaterialDlg_SetupPreviewDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <atomic>
#include <functional>

namespace {

// Shared by the pane editors through the two static functions, so the state can be set before an
// editor exists. Starts expanded.
std::atomic<bool> setupMaterialPaneExpand{true};

// The main frame's pane that holds the pane editor.
constexpr int setupMaterialEditorPane = 4;

// Keeps the editor's floating pane opaque while a dialog runs over it.
class SetupMaterialOpaquePane {
public:
    // An empty function is allowed and makes the guard do nothing, as for an editor whose switch
    // was never set.
    explicit SetupMaterialOpaquePane(const std::function<void(bool)>& allow) : allow_(allow) {
        if (allow_) allow_(false);
    }
    ~SetupMaterialOpaquePane() {
        if (allow_) allow_(true);
    }
    // A copy would call allow_(true) in its own destructor, while the first guard still needs the
    // pane opaque.
    SetupMaterialOpaquePane(const SetupMaterialOpaquePane&) = delete;
    SetupMaterialOpaquePane& operator=(const SetupMaterialOpaquePane&) = delete;

private:
    // Held by reference, so the function object has to outlive the guard. The editor passes its
    // own member and keeps the guard inside one of its methods.
    const std::function<void(bool)>& allow_;
};

// Shown for a failed save as well as for a failed load.
const QString setupMaterialOpenFailed = QStringLiteral("ファイルを開くことができませんでした。");

// Red sits in the low byte, then green, then blue; the top byte is ignored. For example 0x00FF8000
// gives red 0, green 128, blue 255.
QColor setupMaterialQColor(std::uint32_t packed) {
    return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

// The inverse of setupMaterialQColor. Alpha is dropped and the top byte stays 0, so QColor(0, 255,
// 0) becomes 0x0000FF00.
std::uint32_t setupMaterialPacked(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// One scalar's pair of controls: the object names of edit and slider, the label above, and the
// texts at the slider's two ends.
struct SetupMaterialScalarRow {
    int editId;
    int sliderId;
    const char16_t* label;
    const char16_t* low;
    const char16_t* high;
};

// The row index is cast to QxMaterialScalar in buildControls and loadControls, so the rows have to
// stay in the order of that enum. A swapped row would edit another value than its label says.
const SetupMaterialScalarRow setupMaterialScalarRows[materialScalarCount] = {
    {1096, 1095, u"光沢の鋭さ：", u"鈍い", u"鋭い"},
    {1102, 1101, u"透明度：", u"不透明", u"透明"},
    {1112, 1107, u"反射率：", u"なし", u"鏡"},
    {1116, 1114, u"屈折率：", u"", u""},
    {1299, 1128, u"発光の強さ：", u"弱い", u"強い"},
    {1123, 1122, u"反射時の表面粗さ：", u"滑らか", u"粗い"},
};

// The name box: its list is refilled when it opens, and while it has the
// focus the main window's keyboard shortcuts are off so typed keys reach
// the text.
class SetupMaterialNameBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs before the list is shown, so the popup opens with the refilled entries. May be empty.
    std::function<void()> beforePopup;

protected:
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
    void focusInEvent(QFocusEvent* event) override {
        controlsSetAcceleratorEnabled(false);
        QComboBox::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        // Opening the box's own list takes the focus with PopupFocusReason. The shortcuts stay off
        // then, because the user is still working in the box.
        if (event->reason() != Qt::PopupFocusReason) controlsSetAcceleratorEnabled(true);
    }
};

// The palette controls start with pure green.
const QColor setupMaterialPickerStart(0, 255, 0);

// The program's main window, disabled while a plug-in's settings dialog runs.
QMainWindow* setupMaterialMainWindow() {
    // Takes the first QMainWindow among the top-level widgets; the result is null when there is
    // none, and the block below then does nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w)) return main;
    return nullptr;
}

// Disables the main window for its lifetime.
class SetupMaterialMainWindowBlock {
public:
    SetupMaterialMainWindowBlock() : window_(setupMaterialMainWindow()) {
        if (window_ != nullptr) window_->setEnabled(false);
    }
    ~SetupMaterialMainWindowBlock() {
        if (window_ != nullptr) window_->setEnabled(true);
    }
    SetupMaterialMainWindowBlock(const SetupMaterialMainWindowBlock&) = delete;
    SetupMaterialMainWindowBlock& operator=(const SetupMaterialMainWindowBlock&) = delete;

private:
    // Looked up once in the constructor, so the window that is enabled again is the one that was
    // disabled.
    QMainWindow* window_;
};

} // namespace

// Changes only the stored state. An editor that already exists keeps its layout; the next pane
// editor reads the value in its constructor.
void QxSetupMaterialDlg::setPaneExpandState(bool expand) { setupMaterialPaneExpand.store(expand); }
bool QxSetupMaterialDlg::paneExpandState() { return setupMaterialPaneExpand.load(); }

// An owner makes this the popup editor, and a null owner the pane editor; the object name, window
// flags, start state and close button follow from that. Both views_ and its document may be null,
// which leaves the model without a document until onMaterialChanged fetches one.
QxSetupMaterialDlg::QxSetupMaterialDlg(QxSelectMaterialDlg* owner, Qx3DViewManager* views, QWidget* parent)
    : QDialog(parent), owner_(owner), views_(views) {
    setObjectName(owner ? QStringLiteral("657") : QStringLiteral("656"));
    setWindowTitle(QStringLiteral("材質設定"));
    if (owner != nullptr) setWindowFlags(Qt::Tool);
    buildControls();
    // Has to be set before loadControls, whose updatePreviews reads it to decide whether the
    // effect preview is rendered.
    rightPartShown_ = owner ? QxMaterialEditorModel::lastRightPartShown() : paneExpandState();
    rightPart_->setVisible(rightPartShown_);
    // The button's state is the reverse of the right part's visibility, here and in
    // showPreviewPane.
    expand_->setState(!rightPartShown_);
    model_.setDocument(views_ ? views_->document() : nullptr);
    loadControls();
    setOpenMaterialEditor(this);
    hide();
}

QxSetupMaterialDlg::~QxSetupMaterialDlg() {
    QxMaterialEditorModel::setLastRightPartShown(rightPartShown_);
    // A later editor may have registered itself since; its registration must not be taken away.
    if (getOpenMaterialEditor() == this) {
        // A popup editor hands the live preview back to the pane editor.
        QxPluginPreviewTarget* pane = nullptr;
        if (owner_ != nullptr && views_ != nullptr)
            pane = dynamic_cast<QxPluginPreviewTarget*>(views_->toolWindows().materialEditor);
        // For the pane editor itself, or when the cast finds no pane editor, this is null and no
        // target stays registered.
        setOpenMaterialEditor(pane);
    }
}

// Lends the plug-in's block to the working effect for one render and then restores the effect's
// own block and size. An index without a working effect is ignored. A null block is rendered with
// size 0, whatever size was passed.
void QxSetupMaterialDlg::previewWithBlock(int index, void* data, int size) {
    QxFunctionalMaterial* effect = model_.workingEffect(index);
    if (effect == nullptr) return;
    // The plug-in's block stands in for the effect's own while the preview
    // renders; it is neither copied into the effect nor freed.
    std::unique_ptr<std::uint8_t[]> own(effect->data.release());
    const int ownSize = effect->size;
    // The pointer was emptied by the release above, so this reset frees nothing. From here to the
    // matching release the effect only appears to own the block.
    effect->data.reset(static_cast<std::uint8_t*>(data));
    effect->size = data != nullptr ? size : 0;
    // Without the catch a throwing render would leave the plug-in's block in the unique_ptr, which
    // would later delete memory it does not own, and the effect's own data would be lost.
    try {
        effectPreview_->renderMaterial(*model_.makePreviewMaterial(true));
    } catch (...) {
        (void)effect->data.release();
        // The borrowed block is released first; moving into a pointer that still held it would
        // delete it.
        effect->data = std::move(own);
        effect->size = ownSize;
        throw;
    }
    (void)effect->data.release();
    effect->data = std::move(own);
    effect->size = ownSize;
}

// Creates the left grid and the right part and connects their signals. It loads no material data.
// Values set here, such as slider ranges and picker colours, are set before the connect calls, so
// no handler runs during construction.
void QxSetupMaterialDlg::buildControls() {
    auto* top = new QHBoxLayout(this);
    auto* left = new QGridLayout();
    top->addLayout(left);
    int row = 0;

    auto* nameBox = new SetupMaterialNameBox(this);
    // beforePopup belongs to the derived class, hence the typed local next to the QComboBox
    // member.
    nameBox->beforePopup = [this] { refillNameList(); };
    name_ = nameBox;
    name_->setObjectName(QStringLiteral("2119"));
    name_->setEditable(true);
    // Return in an editable combo box would otherwise add the typed text as a new entry, and the
    // list indices would no longer match the document's materials.
    name_->setInsertPolicy(QComboBox::NoInsert);
    left->addWidget(name_, row++, 0, 1, 4);
    connect(name_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (loading_ || model_.material() == nullptr) return;
        const QString text = name_->currentText();
        // When the model refuses the name, the box goes back to the name the model holds and
        // nothing else is reloaded.
        if (!model_.commitName(text.toStdU16String())) {
            name_->setEditText(QString::fromStdU16String(model_.name));
            return;
        }
        afterApply();
    });
    // activated comes only from the user's choice, not from setting the index in code. The entries
    // are added in the order of the document's material list, so the index is used for both; the
    // range check covers a list that has shrunk since it was filled.
    connect(name_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        CMy3DViewDoc* doc = model_.document();
        if (doc == nullptr || index < 0 || index >= static_cast<int>(doc->getMaterialList().size())) return;
        if (owner_ != nullptr) {
            // The selection in the chooser, or in a visible material list, follows the choice
            // before the editor itself switches to the material.
            owner_->selectItem(index);
        } else if (views_ && views_->toolWindows().materialList && views_->toolWindows().materialList->isShown()) {
            views_->toolWindows().materialList->selectItem(index);
        }
        showMaterial(doc->getMaterialList()[static_cast<std::size_t>(index)]);
    });

    ambientSeparate_ = new QCheckBox(QStringLiteral("環境色を設定"), this);
    ambientSeparate_->setObjectName(QStringLiteral("1520"));
    left->addWidget(ambientSeparate_, row++, 0, 1, 4);
    connect(ambientSeparate_, &QCheckBox::toggled, this, [this](bool on) {
        // toggled is also emitted by setChecked in loadControls; without this test loading a
        // material would write to it.
        if (loading_) return;
        model_.setAmbientSeparate(on);
        afterApply();
    });

    // The three tables run in parallel, and the index is also the slot: it selects model_.colors
    // and is cast to QxMaterialColorSlot in chooseColor.
    static const int buttonIds[5] = {1103, 1094, 1100, 1097, 1117};
    static const int swatchIds[5] = {1104, 1105, 1108, 1106, 1120};
    static const char16_t* buttonTexts[5] = {u"環境色", u"拡散色", u"光沢色", u"発光色", u"反射色"};
    for (int i = 0; i < 5; ++i) {
        colorButtons_[i] = new QPushButton(QString::fromStdU16String(buttonTexts[i]), this);
        colorButtons_[i]->setObjectName(QString::number(buttonIds[i]));
        swatches_[i] = new QFrame(this);
        swatches_[i]->setObjectName(QString::number(swatchIds[i]));
        swatches_[i]->setFixedSize(24, 16);
        swatches_[i]->setAutoFillBackground(true);
        left->addWidget(colorButtons_[i], row, 0);
        left->addWidget(swatches_[i], row++, 1);
        connect(colorButtons_[i], &QPushButton::clicked, this, [this, i] { chooseColor(i); });
    }
    // The same order as the first four colour buttons. The fifth colour has no radio button, so it
    // is set only through its button and not from the palette.
    static const int choiceIds[4] = {1527, 1526, 1528, 1529};
    static const char16_t* choiceTexts[4] = {u"環境", u"拡散", u"光沢", u"発光"};
    auto* choiceRow = new QHBoxLayout();
    for (int i = 0; i < 4; ++i) {
        choices_[i] = new QRadioButton(QString::fromStdU16String(choiceTexts[i]), this);
        choices_[i]->setObjectName(QString::number(choiceIds[i]));
        choiceRow->addWidget(choices_[i]);
        connect(choices_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // One click toggles two radio buttons, the old one off and the new one on; only the
            // second counts. The choice itself leaves the material unchanged and just moves the
            // palette to that colour.
            if (!on || loading_) return;
            model_.colorChoice = i;
            updateSwatches(true);
        });
    }
    left->addLayout(choiceRow, row++, 0, 1, 4);

    palette_ = new QxMFCColorPickerCtrl(this);
    palette_->setObjectName(QStringLiteral("2109"));
    palette_->setAccessibleName(QStringLiteral("Palette"));
    palette_->setType(QxMFCColorPickerCtrl::Hexagon);
    palette_->setFixedSize(120, 110);
    luminance_ = new QxMFCColorPickerCtrl(this);
    luminance_->setObjectName(QStringLiteral("2106"));
    luminance_->setAccessibleName(QStringLiteral("Luminance"));
    luminance_->setType(QxMFCColorPickerCtrl::LuminanceBar);
    luminance_->setFixedSize(24, 110);
    // Both pickers share one handler, which tells them apart by the captured pointer. The event
    // filter lets the editor see mouse presses before the picker does.
    for (QxMFCColorPickerCtrl* picker : {palette_, luminance_}) {
        picker->setColor(setupMaterialPickerStart);
        picker->installEventFilter(this);
        connect(picker, &QxMFCColorPickerCtrl::colorChanged, this, [this, picker] { onPickerColor(picker); });
    }
    auto* pickerRow = new QHBoxLayout();
    pickerRow->addWidget(palette_);
    pickerRow->addWidget(luminance_);
    pickerRow->addStretch(1);
    left->addLayout(pickerRow, row++, 0, 1, 4);

    for (int s = 0; s < materialScalarCount; ++s) {
        const SetupMaterialScalarRow& r = setupMaterialScalarRows[s];
        left->addWidget(new QLabel(QString::fromStdU16String(r.label), this), row, 0);
        edits_[s] = new QLineEdit(this);
        edits_[s]->setObjectName(QString::number(r.editId));
        left->addWidget(edits_[s], row++, 1);
        sliders_[s] = new QSlider(Qt::Horizontal, this);
        sliders_[s]->setObjectName(QString::number(r.sliderId));
        // Positions are whole steps from 0 to 100; materialScalarFromSlider and the model's
        // sliderPosition convert between them and the real value.
        sliders_[s]->setRange(0, 100);
        sliders_[s]->setSingleStep(1);
        sliders_[s]->setPageStep(10);
        left->addWidget(new QLabel(QString::fromStdU16String(r.low), this), row, 0);
        left->addWidget(sliders_[s], row, 1, 1, 2);
        left->addWidget(new QLabel(QString::fromStdU16String(r.high), this), row++, 3);
        const auto scalar = static_cast<QxMaterialScalar>(s);
        connect(edits_[s], &QLineEdit::editingFinished, this, [this, s, scalar] {
            if (loading_) return;
            bool ok = false;
            const double value = edits_[s]->text().toDouble(&ok);
            if (ok) model_.setScalar(scalar, value);
            afterApply();
        });
        // Runs for drags, keys and page steps alike. In a drag the model is told not to apply yet,
        // and only the edit field and the previews follow. Otherwise, as with an arrow key,
        // isSliderDown is false and the change is applied at once.
        connect(sliders_[s], &QSlider::valueChanged, this, [this, s, scalar](int position) {
            if (loading_) return;
            const bool dragging = sliders_[s]->isSliderDown();
            model_.setScalar(scalar, materialScalarFromSlider(scalar, position), !dragging);
            loading_ = true;
            edits_[s]->setText(QString::number(model_.scalar(scalar)));
            loading_ = false;
            updatePreviews();
            // afterApply would reload the controls, and so set the slider again, while the user
            // still holds it.
            if (!dragging) afterApply();
        });
        // Ends the drag: what the moves put into the model is applied to the material in one go.
        connect(sliders_[s], &QSlider::sliderReleased, this, [this] {
            model_.applyToMaterial();
            afterApply();
        });
    }

    castsShadow_ = new QCheckBox(QStringLiteral("影を投げかける"), this);
    castsShadow_->setObjectName(QStringLiteral("1188"));
    left->addWidget(castsShadow_, row++, 0, 1, 4);
    connect(castsShadow_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        model_.setCastsShadow(on);
        afterApply();
    });

    basePreview_ = new QxMaterialPreviewBox(this);
    basePreview_->setObjectName(QStringLiteral("1118"));
    basePreview_->setFixedSize(80, 80);
    left->addWidget(basePreview_, row, 0, 2, 2);
    auto* save = new QPushButton(QStringLiteral("保存..."), this);
    save->setObjectName(QStringLiteral("1099"));
    auto* load = new QPushButton(QStringLiteral("読み込み..."), this);
    load->setObjectName(QStringLiteral("1093"));
    left->addWidget(save, row, 2);
    left->addWidget(load, row + 1, 2);
    expand_ = new QxIconToggleButton(this);
    expand_->setObjectName(QStringLiteral("1061"));
    left->addWidget(expand_, row, 3);
    row += 2;
    connect(save, &QPushButton::clicked, this, &QxSetupMaterialDlg::saveFile);
    connect(load, &QPushButton::clicked, this, &QxSetupMaterialDlg::loadFile);
    // Passes the resize flag, since here the user asked for the change and the window may be
    // fitted to it.
    connect(expand_, &QPushButton::clicked, this, [this] { showPreviewPane(!rightPartShown_, true); });

    // Only the popup has a close button. It hides the editor rather than destroying it, so the
    // owner can show it again.
    if (owner_ != nullptr) {
        auto* close = new QPushButton(QStringLiteral("閉じる"), this);
        close->setObjectName(QStringLiteral("1"));
        left->addWidget(close, row++, 3);
        connect(close, &QPushButton::clicked, this, &QWidget::hide);
    }

    // One container for the effect controls, so a single setVisible shows or hides them together.
    rightPart_ = new QWidget(this);
    auto* right = new QVBoxLayout(rightPart_);
    right->addWidget(new QLabel(QStringLiteral("材質効果の設定："), rightPart_));
    effectPreview_ = new QxMaterialPreviewBox(rightPart_);
    effectPreview_->setObjectName(QStringLiteral("1700"));
    effectPreview_->setFixedSize(80, 80);
    right->addWidget(effectPreview_);
    effects_ = new QListWidget(rightPart_);
    effects_->setObjectName(QStringLiteral("1699"));
    right->addWidget(effects_);
    auto* add = new QPushButton(QStringLiteral("追加..."), rightPart_);
    add->setObjectName(QStringLiteral("1701"));
    right->addWidget(add);
    connect(add, &QPushButton::clicked, this, &QxSetupMaterialDlg::addEffect);
    eraseEffect_ = new QPushButton(QStringLiteral("削除"), rightPart_);
    eraseEffect_->setObjectName(QStringLiteral("1702"));
    eraseEffect_->setEnabled(false);
    right->addWidget(eraseEffect_);
    setupEffect_ = new QPushButton(QStringLiteral("設定..."), rightPart_);
    setupEffect_->setObjectName(QStringLiteral("1703"));
    setupEffect_->setEnabled(false);
    right->addWidget(setupEffect_);
    connect(setupEffect_, &QPushButton::clicked, this, &QxSetupMaterialDlg::setupSelectedEffect);
    connect(effects_, &QListWidget::itemDoubleClicked, this, [this] { setupSelectedEffect(); });
    previewSettings_ = new QPushButton(QStringLiteral("プレビュー\n設定"), rightPart_);
    previewSettings_->setObjectName(QStringLiteral("2289"));
    right->addWidget(previewSettings_);
    connect(previewSettings_, &QPushButton::clicked, this, &QxSetupMaterialDlg::setupPreview);
    right->addStretch(1);
    top->addWidget(rightPart_);
    connect(effects_, &QListWidget::currentRowChanged, this,
            [this](int r) {
                // The row is -1 when nothing is selected, for instance after the list was cleared.
                eraseEffect_->setEnabled(r >= 0);
                setupEffect_->setEnabled(r >= 0);
            });
    connect(eraseEffect_, &QPushButton::clicked, this, &QxSetupMaterialDlg::eraseSelectedEffect);
}

// With null the model is given the view manager's document again instead of a certain material.
// The controls are reloaded in both cases.
void QxSetupMaterialDlg::showMaterial(QxMaterial* material) {
    if (material == nullptr) {
        model_.setDocument(views_ ? views_->document() : nullptr);
    } else {
        model_.editMaterial(material);
    }
    loadControls();
}

void QxSetupMaterialDlg::refresh() { onMaterialChanged(nullptr); }

void QxSetupMaterialDlg::onMaterialChanged(QxMaterial* material) {
    // Catches up when the editor was made before there was a document.
    if (model_.document() == nullptr && views_ != nullptr) model_.setDocument(views_->document());
    // The model decides whether the change concerns the edited material; if not, the controls,
    // including half-typed text, stay as they are.
    if (!model_.onMaterialChanged(material)) return;
    loadControls();
}

void QxSetupMaterialDlg::refreshPreviews() { updatePreviews(); }

// Fills the controls from the model, never the other way round. It also works without a document
// or material: the name list is then empty and updatePreviews clears the boxes.
void QxSetupMaterialDlg::loadControls() {
    loading_ = true;
    CMy3DViewDoc* doc = model_.document();
    name_->clear();
    if (doc != nullptr)
        for (QxMaterial* m : doc->getMaterialList()) name_->addItem(QString::fromStdU16String(m->name));
    // Comes after the entries, because adding the first one to an empty combo box selects it and
    // overwrites the edit text.
    name_->setEditText(QString::fromStdU16String(model_.name));
    ambientSeparate_->setChecked(model_.ambientSeparate);
    colorButtons_[0]->setEnabled(model_.ambientSeparate);
    choices_[0]->setEnabled(model_.ambientSeparate);
    // The clamp keeps the index within the four buttons; a choice of 5 would check button 3.
    choices_[static_cast<std::size_t>(std::clamp(model_.colorChoice, 0, 3))]->setChecked(true);
    updateSwatches(model_.material() != nullptr);
    for (int s = 0; s < materialScalarCount; ++s) {
        const auto scalar = static_cast<QxMaterialScalar>(s);
        edits_[s]->setText(QString::number(model_.scalar(scalar)));
        sliders_[s]->setValue(model_.sliderPosition(scalar));
    }
    castsShadow_->setChecked(model_.castsShadow);
    // This drops the selection as well. A caller that wants to keep it has to select the row
    // again, as setupSelectedEffect does.
    effects_->clear();
    for (int i = 0; i < model_.effectCount(); ++i)
        effects_->addItem(QString::fromStdU16String(model_.effect(i)->displayName.empty()
                                                        ? model_.effect(i)->identifier
                                                        : model_.effect(i)->displayName));
    eraseEffect_->setEnabled(false);
    setupEffect_->setEnabled(false);
    previewSettings_->setEnabled(model_.effectCount() > 0);
    loading_ = false;
    updatePreviews();
}

// Replaces the entries just before the list opens, while the user may be in the middle of typing a
// name. Text, selection and cursor are saved first, because clear() empties the edit field too.
void QxSetupMaterialDlg::refillNameList() {
    QLineEdit* edit = name_->lineEdit();
    const QString text = edit->text();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectedText().size();
    const int cursor = edit->cursorPosition();
    // Restored at the end instead of being set to false, so a call made during a load does not end
    // the load's protection early.
    const bool wasLoading = loading_;
    loading_ = true;
    name_->clear();
    if (CMy3DViewDoc* doc = model_.document())
        for (QxMaterial* m : doc->getMaterialList()) name_->addItem(QString::fromStdU16String(m->name));
    name_->setEditText(text);
    // selectionStart is -1 when nothing is selected; then only the cursor is put back.
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
    loading_ = wasLoading;
}

void QxSetupMaterialDlg::updateSwatches(bool setPalette) {
    for (int i = 0; i < 5; ++i) {
        QPalette palette = swatches_[i]->palette();
        palette.setColor(QPalette::Window, setupMaterialQColor(model_.colors[i]));
        swatches_[i]->setPalette(palette);
    }
    // A change that came from the pickers stops here, so their position is not overwritten while
    // the user drags.
    if (!setPalette) return;
    const QColor chosen = setupMaterialQColor(model_.chosenColor());
    palette_->setColor(chosen);
    luminance_->setColor(chosen);
}

// Handles a new colour from either picker. During a drag the model takes it without applying, and
// only swatches and previews follow; the owner's entry is updated by eventFilter on release.
// Outside a drag the owner is updated right here.
void QxSetupMaterialDlg::onPickerColor(QxMFCColorPickerCtrl* source) {
    if (loading_ || model_.material() == nullptr) return;
    const QColor color = source->color();
    // The luminance bar shows the palette's colour.
    if (source == palette_) luminance_->setColor(color);
    const bool dragging = pickerDragging_ || luminanceDragging_;
    model_.setPaletteColor(setupMaterialPacked(color), dragging);
    updateSwatches(false);
    updatePreviews();
    if (!dragging && owner_ != nullptr) owner_->updateItem(model_.material());
}

bool QxSetupMaterialDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == palette_ || watched == luminance_) {
        // Each picker has its own flag, so a release over one does not end a drag begun in the
        // other.
        bool& dragging = watched == palette_ ? pickerDragging_ : luminanceDragging_;
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        // The cast is valid only for mouse events, so the type test has to come first.
        const bool left = (press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (press && left) {
            // The filter runs before the picker handles the press, so the colour change caused by
            // that same press already counts as part of the drag.
            dragging = true;
        } else if (release && left && dragging) {
            // The colour came with the press and the moves; the release
            // changes none, so the drag applies once here.
            dragging = false;
            // The owner's entry is touched only when applyToMaterial reports true.
            if (model_.material() != nullptr && model_.applyToMaterial() && owner_ != nullptr)
                owner_->updateItem(model_.material());
        }
    }
    // The event is passed on, so the picker still does its own mouse handling.
    return QDialog::eventFilter(watched, event);
}

void QxSetupMaterialDlg::updatePreviews() {
    if (model_.material() == nullptr) {
        basePreview_->clearPreview();
        effectPreview_->clearPreview();
        return;
    }
    // makePreviewMaterial returns a temporary that lives until the end of this statement, long
    // enough for the render call.
    basePreview_->renderMaterial(*model_.makePreviewMaterial(false));
    // The effect preview is rendered only when it can be seen and has an effect to show. That is
    // why showPreviewPane calls this method after changing rightPartShown_.
    if (model_.effectCount() > 0 && rightPartShown_) {
        effectPreview_->renderMaterial(*model_.makePreviewMaterial(true));
    } else {
        effectPreview_->clearPreview();
    }
}

// The last step after a change. The full reload makes the controls show what the model made of the
// input, and the chooser's entry follows.
void QxSetupMaterialDlg::afterApply() {
    loadControls();
    if (owner_ != nullptr) owner_->updateItem(model_.material());
}

void QxSetupMaterialDlg::chooseColor(int slot) {
    QColor chosen;
    {
        // Declared before the dialog and therefore destroyed after it: the pane may turn
        // translucent again only when the dialog is gone, also on the early return for cancel.
        const SetupMaterialOpaquePane opaque(paneTranslucency_);
        QxMFCColorDialog dialog(setupMaterialQColor(model_.colors[slot]), this);
        if (dialog.exec() != QDialog::Accepted) return;
        chosen = dialog.newColor();
    }
    model_.chooseColor(static_cast<QxMaterialColorSlot>(slot), setupMaterialPacked(chosen));
    afterApply();
}

void QxSetupMaterialDlg::saveFile() {
    QxMaterialIOFileDlg dialog(false, QStringLiteral("kmm"), QString::fromStdString(materialDialogStartFolder()), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string path = dialog.chosenPath();
    // The folder is remembered as soon as a path is chosen, even if the save then fails.
    rememberMaterialFolderOf(path);
    if (!model_.saveToFile(path)) showDialogMessage(this, setupMaterialOpenFailed);
}

void QxSetupMaterialDlg::loadFile() {
    QxMaterialIOFileDlg dialog(true, QStringLiteral("kmm"), QString::fromStdString(materialDialogStartFolder()), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string path = dialog.chosenPath();
    rememberMaterialFolderOf(path);
    // Here 0 means success, unlike saveToFile, which returns true. On failure the controls are not
    // reloaded.
    if (model_.loadFromFile(path) != 0) {
        showDialogMessage(this, setupMaterialOpenFailed);
        return;
    }
    afterApply();
}

void QxSetupMaterialDlg::eraseSelectedEffect() {
    const int row = effects_->currentRow();
    if (row < 0) return;
    model_.eraseEffect(row);
    afterApply();
}

void QxSetupMaterialDlg::setupSelectedEffect() {
    const int row = effects_->currentRow();
    QxFunctionalMaterial* effect = model_.workingEffect(row);
    // An effect whose plug-in is missing has no settings dialog.
    if (effect == nullptr || effect->setup == nullptr || model_.material() == nullptr) return;
    bool accepted = false;
    {
        const SetupMaterialOpaquePane opaque(paneTranslucency_);
        // Leaves the scope before the opaque guard, and both are gone before setFocus below, which
        // needs the window enabled again.
        SetupMaterialMainWindowBlock block;
        // The plug-in gets the editor's position in screen coordinates and its size along with the
        // effect's row.
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        accepted = callSetup(*effect, row, topLeft.x(), topLeft.y(), width(), height());
    }
    setFocus(Qt::OtherFocusReason);
    if (!accepted) return;
    updatePreviews();
    model_.commitEffectSetup(row);
    afterApply();
    // afterApply refilled the list and lost the selection; restoring it lets the user open the
    // same effect again.
    effects_->setCurrentRow(row);
}

void QxSetupMaterialDlg::addEffect() {
    if (model_.material() == nullptr || model_.document() == nullptr) return;
    // Declared outside the block because the dialog that fills it is destroyed before the effect
    // is made.
    std::u16string identifier;
    {
        const SetupMaterialOpaquePane opaque(paneTranslucency_);
        QxSetupMaterialDlg_AddKfmDlg dialog(*model_.document(), model_.material(), this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (!dialog.selectedIdentifier(identifier)) return;
    }
    auto binding = std::make_unique<QxFunctionalMaterial>();
    QxFunctionalMaterial::bindById(identifier, *binding);
    // Ownership passes to the model; binding is null afterwards.
    model_.addEffect(std::move(binding));
    afterApply();
}

void QxSetupMaterialDlg::setupPreview() {
    if (model_.material() == nullptr || model_.effectCount() == 0) return;
    // Kept for cancel, because the dialog's callback changes the model's settings while the user
    // tries values.
    const float radius = model_.previewRadius();
    const int background = model_.previewBackground();
    QxSetupMaterialDlg_SetupPreviewDlg dialog(radius, background, mapToGlobal(QPoint(0, 0)), views_,
                                              [this](float r, int b) {
                                                  model_.setPreviewSettings(r, b, false);
                                                  updatePreviews();
                                              },
                                              this);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok && dialog.form().accept()) {
        // The last argument is true only for the accepted values; trial values and the return to
        // the old ones pass false.
        model_.setPreviewSettings(dialog.form().radius(), dialog.form().background(), true);
        afterApply();
    } else if (!ok) {
        model_.setPreviewSettings(radius, background, false);
    }
    updatePreviews();
}

void QxSetupMaterialDlg::showPreviewPane(bool shown, bool resize) {
    rightPartShown_ = shown;
    // Only the pane editor updates the shared state. A popup's state is handed on by its
    // destructor.
    if (owner_ == nullptr) setPaneExpandState(shown);
    rightPart_->setVisible(shown);
    expand_->setState(!shown);
    // Activating the layout now brings sizeHint in line with the new visibility; otherwise the
    // size asked for below could still be the old one.
    if (layout() != nullptr) layout()->activate();
    // The floating pane is fitted from the editor's present size to the
    // wanted one, so the editor keeps its size until the pane has it.
    bool placed = false;
    if (resize && owner_ == nullptr && views_ != nullptr) {
        const QSize wanted = sizeHint();
        placed = views_->placeFramePane(setupMaterialEditorPane, wanted.width(), wanted.height());
    }
    // Used for a popup, for a change without resize, and when the pane could not be placed.
    if (!placed) adjustSize();
    if (resize && owner_ != nullptr && owner_->windowHandle() != nullptr && isWindow()) {
        const QScreen* onScreen = screen();
        // move() places the frame's top left corner, so the rectangle checked is the one with the
        // title bar and borders.
        if (onScreen != nullptr) move(keepFrameOnScreen(frameGeometry(), onScreen->geometry()));
    }
    updatePreviews();
}

void QxSetupMaterialDlg::keyPressEvent(QKeyEvent* event) {
    // The key is consumed here so that QDialog does not press a default button. It hides a popup
    // and does nothing more in the pane editor.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (owner_ != nullptr) hide();
        return;
    }
    // QDialog would turn Escape into reject(); the key is dropped so the editor stays open.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
