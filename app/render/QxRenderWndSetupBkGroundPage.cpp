/*
 * Lets the user edit the background colour, fog and list of plug-in background effects, with a
 * small live preview. Edits to colour and effects go straight into the sheet's shared environment
 * form, while fog and reflection are collected by readValues. Each preview is built from
 * previewInput plus a list of effect bindings, which the add dialog reuses to show a candidate on
 * top of the effects already chosen. Rows of the effect list and entries of the form's effects
 * vector must stay in the same order, since a row number serves as the index.
 */
#include "app/render/QxRenderWndSetupBkGroundPage.h"

#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxDibPreview.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/render/QxRenderWndSetupControls.h"
#include "app/render/QxRenderWndSetupSheet.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "figures/materials/QxPluginRegistry.h"
#include "render/window/QxRenderWnd.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// 60 × 60 dialog units.
constexpr int setupPreviewFrameSide = 92;

// Puts a plug-in's temporary block into a binding for one preview and takes
// it out again, also after an exception; the block stays the plug-in's.
class BorrowedBackgroundBlock {
public:
    // release() detaches the binding's own block without freeing it. The old size is saved in the
    // initializer list, before the body overwrites it.
    BorrowedBackgroundBlock(QxFunctionalBackground& binding, void* data, int size)
        : binding_(binding), saved_(binding.data.release()), savedSize_(binding.size) {
        binding_.data.reset(static_cast<std::uint8_t*>(data));
        binding_.size = size;
    }
    // The borrowed block has to be released first: a direct reset(saved_) would free memory that
    // belongs to the plug-in.
    ~BorrowedBackgroundBlock() {
        (void)binding_.data.release();
        binding_.data.reset(saved_);
        binding_.size = savedSize_;
    }
    // A copy would restore the same saved pointer a second time and leave two owners for one
    // block.
    BorrowedBackgroundBlock(const BorrowedBackgroundBlock&) = delete;
    BorrowedBackgroundBlock& operator=(const BorrowedBackgroundBlock&) = delete;

private:
    QxFunctionalBackground& binding_;
    std::uint8_t* saved_;
    int savedSize_;
};

} // namespace

// ---- preview frame

QxRenderSetupPreviewFrame::QxRenderSetupPreviewFrame(int id, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(id));
    // The fixed size takes effect at once, so width() and height() already give 92 in the
    // constructors that use them, before a layout has run.
    setFixedSize(setupPreviewFrameSide, setupPreviewFrameSide);
}

void QxRenderSetupPreviewFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The image is a borrowed pointer; while it is null or empty, just the border is drawn.
    if (image == nullptr || image->isEmpty())
        return;
    // Centres the image: one of 90 by 90 in the 92 frame starts at (92 - 90) / 2 = 1, just inside
    // the border line.
    const int left = (width() - image->width()) / 2;
    const int top = (height() - image->height()) / 2;
    paintDibPreview(painter, left, top, image->width(), image->height(), *image, rect());
}

// ---- page

std::function<std::optional<std::u16string>(QxRenderWndSetupBkGroundPage&)>
    QxRenderWndSetupBkGroundPage::addDialogRunner;

QxRenderWndSetupBkGroundPage::QxRenderWndSetupBkGroundPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 237) {
    previewFrame = new QxRenderSetupPreviewFrame(1838, this);
    // The frame keeps this address, so updatePreview only has to redraw into the same member and
    // repaint.
    previewFrame->image = &preview;
    effectSettingsButton = new QPushButton(QStringLiteral("設定..."), this);
    effectSettingsButton->setObjectName(QStringLiteral("1841"));
    effectList = new QListWidget(this);
    effectList->setObjectName(QStringLiteral("1837"));
    auto* addButton = new QPushButton(QStringLiteral("追加..."), this);
    addButton->setObjectName(QStringLiteral("1839"));
    removeButton = new QPushButton(QStringLiteral("削除"), this);
    removeButton->setObjectName(QStringLiteral("1840"));
    fogStrength = makeSetupEdit(this, 1312, QxInputEdit::NonNegativeReal);
    fogStrengthLabel = makeSetupLabel(this, 1313, QStringLiteral("霧の強さ："));
    auto* colourButton = new QPushButton(QStringLiteral("設定..."), this);
    colourButton->setObjectName(QStringLiteral("1271"));
    colourFrame = new QxColorFrameCtrl(this);
    colourFrame->setObjectName(QStringLiteral("1034"));
    colourFrame->setMinimumSize(32, 16);
    fog = makeSetupCheck(this, 1311, QStringLiteral("霧の効果"));
    matchButton = new QPushButton(QStringLiteral("編集画面に合わせる"), this);
    matchButton->setObjectName(QStringLiteral("2128"));
    skyImageReflection = makeSetupCheck(this, 1893, QStringLiteral("天球画像の反射/透過"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("背景色："), this), 0, 0);
    layout->addWidget(colourFrame, 0, 1);
    layout->addWidget(colourButton, 0, 2);
    layout->addWidget(matchButton, 0, 3);
    layout->addWidget(fog, 1, 0);
    layout->addWidget(fogStrengthLabel, 1, 1);
    layout->addWidget(fogStrength, 1, 2);
    layout->addWidget(skyImageReflection, 2, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("背景効果の設定："), this), 3, 0, 1, 4);
    layout->addWidget(effectList, 4, 0, 3, 3);
    layout->addWidget(addButton, 4, 3);
    layout->addWidget(removeButton, 5, 3);
    layout->addWidget(effectSettingsButton, 6, 3);
    layout->addWidget(previewFrame, 7, 0, 1, 2);
    layout->setRowStretch(8, 1);

    connect(colourButton, &QPushButton::clicked, this, &QxRenderWndSetupBkGroundPage::onColourButton);
    connect(colourFrame, &QxColorFrameCtrl::colorAccepted, this,
            &QxRenderWndSetupBkGroundPage::onColourChanged);
    connect(matchButton, &QPushButton::clicked, this, &QxRenderWndSetupBkGroundPage::onMatch);
    connect(fog, &QCheckBox::clicked, this, &QxRenderWndSetupBkGroundPage::onFog);
    connect(addButton, &QPushButton::clicked, this, &QxRenderWndSetupBkGroundPage::onAdd);
    connect(removeButton, &QPushButton::clicked, this, &QxRenderWndSetupBkGroundPage::onRemove);
    connect(effectSettingsButton, &QPushButton::clicked, this,
            &QxRenderWndSetupBkGroundPage::onEffectSettings);
    connect(effectList, &QListWidget::itemDoubleClicked, this,
            &QxRenderWndSetupBkGroundPage::onEffectSettings);
    connect(effectList, &QListWidget::itemSelectionChanged, this,
            &QxRenderWndSetupBkGroundPage::onSelectionChanged);

    // Fills the list in vector order, which establishes the match between row and effect index.
    // onAdd and onRemove keep it up.
    for (const QxFunctionalBackground& effect : values.environment.effects)
        effectList->addItem(QString::fromStdU16String(effect.displayName));
    removeButton->setEnabled(false);
    effectSettingsButton->setEnabled(false);
    updatePreview();
}

void QxRenderWndSetupBkGroundPage::showMatchEnabling() {
    matchButton->setEnabled(values.environment.matchEnabled());
}

void QxRenderWndSetupBkGroundPage::showValues() {
    const QxRenderSetupEnvironmentForm& form = values.environment;
    colourFrame->setColor(setupColourOf(form.backgroundColour));
    showSetupCheck(fog, form.fog);
    showSetupNumber(fogStrength, form.fogStrength);
    showSetupCheck(skyImageReflection, form.skyImageReflection);
    showMatchEnabling();
    fogStrength->setEnabled(form.fogStrengthEnabled());
    fogStrengthLabel->setEnabled(form.fogStrengthEnabled());
}

// Colour and check boxes are stored before the fog strength is parsed, so they are in the form
// even when this returns false. The effects are not read here because the list handlers change the
// form directly.
bool QxRenderWndSetupBkGroundPage::readValues() {
    QxRenderSetupEnvironmentForm& form = values.environment;
    form.backgroundColour = setupPackedColour(colourFrame->color());
    form.fog = setupCheckState(fog);
    form.skyImageReflection = setupCheckState(skyImageReflection);
    return readSetupFloat(fogStrength, form.fogStrength);
}

QxBackgroundPreviewInput QxRenderWndSetupBkGroundPage::previewInput() const {
    QxRenderWnd& window = sheet.renderWindow();
    QxBackgroundPreviewInput input;
    input.views = window.getViewSource();
    input.document = window.getDocument();
    input.imageWidth = window.imageWidth();
    input.imageHeight = window.imageHeight();
    // Holds the window by reference, so the input must not be used after the window is gone.
    input.sceneBounds = [&window](double max[3], double min[3]) {
        return window.getSceneBounds(max, min);
    };
    const QxRenderSetupEyePositionForm& eye = values.eyePosition;
    input.eyePositionMode = eye.mode;
    input.cameraFrameIndex = eye.cameraFrameIndex;
    input.eyePositionName = eye.chosenEyePositionName();
    // Colour and reflection are taken from the controls rather than the form, so a click that
    // readValues has not yet collected still shows in the preview. The eye position comes from the
    // form, as its controls are on another page.
    input.backgroundColour = setupPackedColour(colourFrame->color());
    input.skyImageReflection = skyImageReflection->isChecked();
    return input;
}

void QxRenderWndSetupBkGroundPage::updatePreview() {
    // The eye-position page's current choice, unsaved.
    renderBackgroundPreview(previewInput(), previewFrame->width(), previewFrame->height(), preview,
                            values.environment.effectPointers());
    // repaint() draws immediately where update() would queue. A plug-in that asks for a preview
    // from its own dialog sees the picture before the call returns.
    previewFrame->repaint();
}

int QxRenderWndSetupBkGroundPage::getEffectCount() const {
    return static_cast<int>(values.environment.effects.size());
}

// Renders once with a plug-in's temporary data in place of the stored data of one effect. An index
// outside the list is ignored.
void QxRenderWndSetupBkGroundPage::previewWithBlock(int index, void* data, int size) {
    if (index < 0 || index >= getEffectCount())
        return;
    // Needs to be a named object: it lives until the end of the function, so the effect's own
    // block comes back only after updatePreview has drawn.
    const BorrowedBackgroundBlock borrowed(values.environment.effects[static_cast<std::size_t>(index)],
                                           data, size);
    updatePreview();
}

void QxRenderWndSetupBkGroundPage::onColourButton() {
    QxMFCColorDialog dialog(colourFrame->color(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    colourFrame->setColor(dialog.newColor());
    colourFrame->repaint();
    // Runs the same handler that the frame's colorAccepted signal is connected to, so both ways of
    // picking a colour end alike.
    onColourChanged();
}

void QxRenderWndSetupBkGroundPage::onColourChanged() {
    // The form takes the colour first, because showMatchEnabling asks the form and not the
    // control.
    values.environment.backgroundColour = setupPackedColour(colourFrame->color());
    showMatchEnabling();
    updatePreview();
}

void QxRenderWndSetupBkGroundPage::onMatch() {
    values.environment.matchEditView();
    // Here the colour travels from form to control. The frame must have it before updatePreview,
    // since previewInput reads the frame.
    colourFrame->setColor(setupColourOf(values.environment.backgroundColour));
    colourFrame->repaint();
    updatePreview();
    matchButton->setEnabled(false);
}

void QxRenderWndSetupBkGroundPage::onFog() {
    // The result can be ignored: the fog flag is stored before the strength is parsed, so the
    // enabling below is right even if the number is refused. No redraw follows, as the preview
    // input carries no fog value.
    readValues();
    const bool on = values.environment.fogStrengthEnabled();
    fogStrength->setEnabled(on);
    fogStrengthLabel->setEnabled(on);
}

void QxRenderWndSetupBkGroundPage::onAdd() {
    std::optional<std::u16string> identifier;
    // A runner set from outside replaces the dialog entirely; it returns the identifier, or
    // nothing for a cancel.
    if (addDialogRunner) {
        identifier = addDialogRunner(*this);
    } else {
        QxRenderWndSetupBkGroundPage_AddKfbDlg dialog(*this, this);
        if (dialog.exec() == QDialog::Accepted)
            identifier = dialog.chosenIdentifier();
    }
    if (!identifier)
        return;
    values.environment.addEffect(*identifier);
    // The new row goes to the end, matching the last entry of the vector.
    effectList->addItem(QString::fromStdU16String(values.environment.effects.back().displayName));
    updatePreview();
}

void QxRenderWndSetupBkGroundPage::onRemove() {
    const int row = effectList->currentRow();
    // A list widget can have a current row with nothing selected, so both are tested.
    if (row < 0 || effectList->selectedItems().isEmpty())
        return;
    // The form goes first, and the row disappears only if the form removed its entry; otherwise
    // later rows would point at the wrong effects.
    if (!values.environment.removeEffect(row))
        return;
    // takeItem hands ownership to the caller, hence the delete.
    delete effectList->takeItem(row);
    updatePreview();
}

void QxRenderWndSetupBkGroundPage::onEffectSettings() {
    const int row = effectList->currentRow();
    if (row < 0 || row >= getEffectCount() || effectList->selectedItems().isEmpty())
        return;
    // This reference points into the vector, so no effect may be added or removed until callSetup
    // returns.
    QxFunctionalBackground& effect = values.environment.effects[static_cast<std::size_t>(row)];
    // The plug-in gets the preview's place in screen coordinates, along with its size.
    const QPoint topLeft = previewFrame->mapToGlobal(QPoint(0, 0));
    // The plug-in refreshes the preview itself while its dialog is open.
    callSetup(effect, row, topLeft.x(), topLeft.y(), previewFrame->width(), previewFrame->height());
    removeButton->setEnabled(true);
    effectSettingsButton->setEnabled(true);
}

void QxRenderWndSetupBkGroundPage::onSelectionChanged() {
    // An emptied selection leaves the buttons as they are; the handlers behind them test the
    // selection again.
    if (effectList->selectedItems().isEmpty())
        return;
    removeButton->setEnabled(true);
    effectSettingsButton->setEnabled(true);
}

// ---- 背景効果の追加

QxRenderWndSetupBkGroundPage_AddKfbDlg::QxRenderWndSetupBkGroundPage_AddKfbDlg(
    QxRenderWndSetupBkGroundPage& owner, QWidget* parent)
    : QDialog(parent), page(owner) {
    setWindowTitle(QStringLiteral("背景効果の追加"));
    setObjectName(QStringLiteral("659"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("2116"));
    previewFrame = new QxRenderSetupPreviewFrame(1118, this);
    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("1"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(new QLabel(QStringLiteral("背景プレビュー："), this));
    layout->addWidget(previewFrame);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QListWidget::itemSelectionChanged, this,
            &QxRenderWndSetupBkGroundPage_AddKfbDlg::onSelectionChanged);
    // A double click acts as OK, but only once onSelectionChanged has recorded a row.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] {
        if (selection >= 0)
            accept();
    });

    okButton->setEnabled(false);
    // ids and names are parallel: the row of a name in the list is the index of its identifier.
    listBackgroundPlugins(ids, names);
    for (const std::u16string& name : names)
        list->addItem(QString::fromStdU16String(name));
    const int cw = previewFrame->width();
    const int ch = previewFrame->height();
    // Starts with an image 2 pixels smaller each way, 90 by 90, to leave room for the frame's
    // border. The frame is not given the image until the first selection.
    if (cw > 2 && ch > 2)
        preview.create(cw - 2, ch - 2);
}

// Gives nothing until a row has been selected, so an accept without a choice adds no effect.
std::optional<std::u16string> QxRenderWndSetupBkGroundPage_AddKfbDlg::chosenIdentifier() const {
    if (selection < 0 || static_cast<std::size_t>(selection) >= ids.size())
        return std::nullopt;
    return ids[static_cast<std::size_t>(selection)];
}

void QxRenderWndSetupBkGroundPage_AddKfbDlg::onSelectionChanged() {
    const int row = list->currentRow();
    if (row < 0 || list->selectedItems().isEmpty())
        return;
    selection = row;
    okButton->setEnabled(true);
    // Lives on the stack for this one preview. The page's form stays unchanged; onAdd adds the
    // effect by identifier after the dialog is accepted.
    QxFunctionalBackground candidate;
    QxPluginModuleHandle module = nullptr;
    std::u16string displayName;
    // If the plug-in is not found, the candidate stays default-constructed and is still passed on.
    if (findBackgroundPlugin(ids[static_cast<std::size_t>(row)], module, displayName))
        QxFunctionalBackground::bindModule(module, candidate);
    // The page's effects followed by the candidate.
    std::vector<const QxFunctionalBackground*> bindings = page.effectPointers();
    bindings.push_back(&candidate);
    // Uses the page's current colour and eye position, so the candidate appears in the same scene
    // as the page's own preview.
    renderBackgroundPreview(page.previewInput(), previewFrame->width(), previewFrame->height(),
                            preview, bindings);
    previewFrame->image = &preview;
    previewFrame->repaint();
}
