/*
 * Shows a document's materials in one of two list boxes, names or previews, and runs the commands
 * on them, either as a modal chooser or as a lasting pane. The model holds the entry texts,
 * selection and preview cache; a row number is also the position in the document's material list.
 * User selections go from the list box through onSelectionChanged into the model, then on to the
 * preview, editors and buttons. Changes made by code go the other way, with syncing_ set so that
 * the list's signals do not write a half-built selection back. Commands change the document first,
 * then rebuild the model, then refill the list.
 */
#include "app/materials/QxSelectMaterialDlg.h"

#include "app/controls/QxDibPreview.h"
#include "app/controls/QxDialogButtons.h"
#include "view/QxDialogMessage.h"
#include "app/materials/QxMaterialFolders.h"
#include "app/materials/QxMaterialIOFileDlg.h"
#include "app/materials/QxMaterialListIcon.h"
#include "app/materials/QxMaterialPreviewBox.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "materials/material/QxMaterialListCommands.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxOperationCursors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Side of a cell in the preview list. Cell pictures are rendered 2 pixels smaller, at 58 x 58; the
// large preview box is 2 pixels bigger, so its picture is 60 x 60.
constexpr int selectMaterialPreviewSide = 60;

// Paints an entry of the preview list from the dialog's cached preview.
class SelectMaterialPreviewDelegate : public QStyledItemDelegate {
public:
    SelectMaterialPreviewDelegate(QxSelectMaterialDlg& owner, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner) {}

    // Does not call the base class, so the entry's text stays unpainted although the item holds
    // it. Pictures come from previewFor, which renders on demand, so only rows that get painted
    // cost a rendering.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->fillRect(option.rect, option.palette.base());
        const QxImageBuffer* image = owner_.previewFor(index.row());
        // With no picture available the cell stays blank in the base colour.
        if (image == nullptr) return;
        if (option.state & QStyle::State_Selected) {
            // The highlight covers only the 60-pixel strip at the left, not the full width of the
            // row.
            painter->fillRect(QRect(option.rect.topLeft(), QSize(selectMaterialPreviewSide, option.rect.height())),
                              option.palette.highlight());
        }
        paintDibPreview(*painter, option.rect.x() + 2, option.rect.y() + 2, image->width(), image->height(), *image,
                        option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(selectMaterialPreviewSide, selectMaterialPreviewSide);
    }

private:
    QxSelectMaterialDlg& owner_;
};

QPushButton* selectMaterialButton(QWidget* parent, int id, const QString& text) {
    auto* button = makeSideButton(text, id, parent);
    return button;
}

const QString selectMaterialOpenFailed = QStringLiteral("ファイルを開くことができませんでした。");

} // namespace

// ---- QxSelectMaterialDlg_ListBox -----------------------------------------

QxSelectMaterialDlg_ListBox::QxSelectMaterialDlg_ListBox(QxSelectMaterialDlg& owner, QWidget* parent)
    : QListWidget(parent), owner_(owner) {
    // Several entries can be selected at once: copy and delete take them all, while editing and
    // giving to figures need exactly one.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// The base class goes first so that selectedItems() already reflects this click. The press only
// arms a drag; it starts in mouseMoveEvent once the pointer has gone far enough.
void QxSelectMaterialDlg_ListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    armed_ = event->button() == Qt::LeftButton && selectedItems().size() == 1 && owner_.canArmDrag();
    dragging_ = false;
    downPoint_ = event->position().toPoint();
}

// Turns an armed press into a drag. The distance is the sum of both axes: with a start distance of
// 10, a move of 6 across and 4 down is enough. Once dragging, moves are kept from the base class,
// which would otherwise go on changing the selection under the pointer.
void QxSelectMaterialDlg_ListBox::mouseMoveEvent(QMouseEvent* event) {
    if (armed_ && !dragging_ &&
        (event->position().toPoint() - downPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        // The row is fixed here, so the drop uses the entry the drag began with.
        draggedRow_ = currentRow();
        if (draggedRow_ >= 0) {
            dragging_ = true;
            setCursor(*operationCursorPicture(504));
            // Without the grab, the release over a view would not reach this list box.
            grabMouse();
        }
    }
    if (!dragging_) QListWidget::mouseMoveEvent(event);
}

// Ends the drag fully before acting on it: the grab, cursor and both flags are cleared first, so
// dropEntryAt runs with the list box back in its idle state. The point is passed in global
// coordinates because the target is another widget.
void QxSelectMaterialDlg_ListBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool dropped = dragging_;
    if (dragging_) {
        releaseMouse();
        unsetCursor();
    }
    dragging_ = false;
    armed_ = false;
    if (dropped) owner_.dropEntryAt(draggedRow_, event->globalPosition().toPoint());
    QListWidget::mouseReleaseEvent(event);
}

// ---- QxSelectMaterialDlg -------------------------------------------------

QxSelectMaterialDlg::QxSelectMaterialDlg(Qx3DViewManager* views, bool pane, QWidget* parent)
    : QDialog(parent), views_(views), model_(pane) {
    setObjectName(pane ? QStringLiteral("497") : QStringLiteral("176"));
    setWindowTitle(pane ? QStringLiteral("材質一覧") : QStringLiteral("材質の選択"));
    setWindowIcon(materialListIcon());
    buildControls();
    model_.attach(views_ ? views_->document() : nullptr);
    fillActiveList();
    // From here on isFilled() answers true, which chooseMaterial tests before it updates the pane.
    initialised_ = true;
    updateButtons();
    if (pane) hide();
}

// Defined here, where QxSetupMaterialDlg is a complete type, as the unique_ptr needs for deleting
// it; the header only declares that class.
QxSelectMaterialDlg::~QxSelectMaterialDlg() = default;

// Creates every control for both forms, then hides the buttons the form does not use. All button
// pointers are therefore valid in both, and updateButtons can set them without asking which form
// it is.
void QxSelectMaterialDlg::buildControls() {
    auto* grid = new QGridLayout(this);
    previewCheck_ = new QCheckBox(QStringLiteral("プレビュー一覧"), this);
    previewCheck_->setObjectName(QStringLiteral("1846"));
    previewCheck_->setChecked(model_.previewMode());
    grid->addWidget(previewCheck_, 0, 0, 1, 2);
    entryText_ = new QLineEdit(this);
    entryText_->setObjectName(QStringLiteral("1847"));
    entryText_->setReadOnly(true);
    grid->addWidget(entryText_, 1, 0);
    largePreview_ = new QxMaterialPreviewBox(this);
    largePreview_->setObjectName(QStringLiteral("1118"));
    largePreview_->setFixedSize(selectMaterialPreviewSide + 2, selectMaterialPreviewSide + 2);
    grid->addWidget(largePreview_, 2, 0);
    nameList_ = new QxSelectMaterialDlg_ListBox(*this, this);
    nameList_->setObjectName(QStringLiteral("1090"));
    previewList_ = new QxSelectMaterialDlg_ListBox(*this, this);
    previewList_->setObjectName(QStringLiteral("1845"));
    previewList_->setItemDelegate(new SelectMaterialPreviewDelegate(*this, previewList_));
    previewList_->setUniformItemSizes(true);
    grid->addWidget(nameList_, 3, 0, 8, 1);
    // Both lists share the same cells; fillActiveList shows one and hides the other.
    grid->addWidget(previewList_, 3, 0, 8, 1);
    // The lists span rows 3 to 10, while the buttons end at row 9, so the spare height goes below
    // the buttons.
    grid->setRowStretch(10, 1);

    auto* create = selectMaterialButton(this, 1091, QStringLiteral("作成..."));
    edit_ = selectMaterialButton(this, 1092, QStringLiteral("編集..."));
    auto* load = selectMaterialButton(this, 1093, QStringLiteral("読み込み..."));
    copy_ = selectMaterialButton(this, 1508, QStringLiteral("複製"));
    erase_ = selectMaterialButton(this, 1221, QStringLiteral("削除"));
    selectFigures_ = selectMaterialButton(this, 2094, QStringLiteral("図形選択"));
    giveToFigures_ = selectMaterialButton(this, 2209, QStringLiteral("図形に設定"));
    ok_ = selectMaterialButton(this, 1, QStringLiteral("OK"));
    cancel_ = selectMaterialButton(this, 2, QStringLiteral("ｷｬﾝｾﾙ"));
    int row = 1;
    for (QPushButton* b : {create, edit_, load, copy_, erase_}) grid->addWidget(b, row++, 1);
    grid->addWidget(selectFigures_, row++, 1);
    grid->addWidget(giveToFigures_, row++, 1);
    grid->addWidget(ok_, row++, 1);
    grid->addWidget(cancel_, row++, 1);
    if (model_.isPane()) {
        ok_->hide();
        cancel_->hide();
    } else {
        selectFigures_->hide();
        giveToFigures_->hide();
        ok_->setDefault(true);
    }

    connect(previewCheck_, &QCheckBox::toggled, this, [this](bool on) {
        // setPreviewMode sets the check box itself under syncing_; that change must not start
        // another switch.
        if (syncing_) return;
        setPreviewMode(on);
        // A chooser switches the pane too, so the two stay alike.
        if (!model_.isPane() && views_) {
            // The cast gives null when there is no pane or it is another kind of window, and then
            // only this dialog switches.
            if (auto* pane = dynamic_cast<QxSelectMaterialDlg*>(views_->toolWindows().materialList))
                pane->setPreviewMode(on);
        }
    });
    for (QListWidget* list : {static_cast<QListWidget*>(nameList_), static_cast<QListWidget*>(previewList_)}) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            // Both lists are connected once, so a signal from the hidden one has to be dropped
            // here.
            if (!syncing_ && list == activeList()) onSelectionChanged();
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { onEdit(); });
    }
    connect(create, &QPushButton::clicked, this, &QxSelectMaterialDlg::onCreate);
    connect(edit_, &QPushButton::clicked, this, &QxSelectMaterialDlg::onEdit);
    connect(load, &QPushButton::clicked, this, &QxSelectMaterialDlg::onLoad);
    connect(copy_, &QPushButton::clicked, this, &QxSelectMaterialDlg::onCopy);
    connect(erase_, &QPushButton::clicked, this, &QxSelectMaterialDlg::onDelete);
    connect(selectFigures_, &QPushButton::clicked, this, &QxSelectMaterialDlg::onSelectFigures);
    connect(giveToFigures_, &QPushButton::clicked, this, &QxSelectMaterialDlg::onGiveToFigures);
    connect(ok_, &QPushButton::clicked, this, &QxSelectMaterialDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &QxSelectMaterialDlg::reject);
}

// The answer follows the model's mode, so a list fetched before a mode switch is the wrong one
// after it.
QListWidget* QxSelectMaterialDlg::activeList() const {
    return model_.previewMode() ? static_cast<QListWidget*>(previewList_) : static_cast<QListWidget*>(nameList_);
}

// Rebuilds the visible list from the model: shows the widgets of the current mode, empties both
// lists, adds the entries and restores the selection. onSelectionChanged does not run from here,
// so callers bring the buttons up to date themselves, through updateButtons or a later selection
// call.
void QxSelectMaterialDlg::fillActiveList() {
    // Clearing and selecting emit signals; unguarded, onSelectionChanged would overwrite the
    // model's selection while it is being read below.
    syncing_ = true;
    nameList_->setVisible(!model_.previewMode());
    largePreview_->setVisible(!model_.previewMode());
    previewList_->setVisible(model_.previewMode());
    entryText_->setVisible(model_.previewMode());
    nameList_->clear();
    previewList_->clear();
    QListWidget* list = activeList();
    for (const std::u16string& text : model_.entryTexts()) list->addItem(QString::fromStdU16String(text));
    for (int p : model_.selection()) list->item(p)->setSelected(true);
    // NoUpdate moves the current row for keyboard use without touching the selection just
    // restored.
    if (model_.selection().size() == 1) list->setCurrentRow(model_.selection().front(), QItemSelectionModel::NoUpdate);
    syncing_ = false;
    entryText_->setText(QString::fromStdU16String(model_.entryText()));
    showPreview();
}

void QxSelectMaterialDlg::rebuildList() {
    // The same document keeps its selection; another one starts without.
    CMy3DViewDoc* document = views_ ? views_->document() : model_.document();
    if (document == model_.document())
        model_.rebuildList();
    else
        model_.attach(document);
    fillActiveList();
    updateButtons();
}

// Rewrites only the entries the model reports as changed, so the selection and scroll position
// survive, unlike with a full refill.
void QxSelectMaterialDlg::markUsedMaterials() {
    const std::vector<int> changed = model_.markUsedMaterials();
    QListWidget* list = activeList();
    syncing_ = true;
    for (int p : changed) {
        const QString text = QString::fromStdU16String(model_.entryTexts()[static_cast<std::size_t>(p)]);
        if (p < list->count()) {
            list->item(p)->setText(text);
        } else {
            // A position past the last row is appended: with 3 rows, position 3 becomes the new
            // row 3.
            list->addItem(text);
        }
    }
    syncing_ = false;
}

// Returning early when the mode already matches also ends the exchange between chooser and pane.
void QxSelectMaterialDlg::setPreviewMode(bool on) {
    if (on == model_.previewMode()) return;
    // A copy, not a reference, since the model is rebuilt before the selection is put back.
    const std::vector<int> kept = model_.selection();
    model_.setPreviewMode(on);
    model_.rebuildList();
    model_.setSelection(kept);
    syncing_ = true;
    previewCheck_->setChecked(on);
    syncing_ = false;
    fillActiveList();
    updateButtons();
}

// Gives -1 for several selected entries as well as for none.
int QxSelectMaterialDlg::selectedIndex() const {
    return model_.selection().size() == 1 ? model_.selection().front() : -1;
}

// A negative index clears the selection.
void QxSelectMaterialDlg::selectItem(int index) {
    selectMaterials(index >= 0 ? std::vector<int>{index} : std::vector<int>{});
}

// Sets the model, mirrors it into the list with signals held back, then calls onSelectionChanged
// once, so that preview, editors and buttons follow a single time and not once per row. The list
// must already hold the rows, so refill it before calling this after an addition.
void QxSelectMaterialDlg::selectMaterials(const std::vector<int>& indices) {
    model_.setSelection(indices);
    QListWidget* list = activeList();
    syncing_ = true;
    list->clearSelection();
    for (int p : model_.selection()) list->item(p)->setSelected(true);
    if (model_.selection().size() == 1) list->setCurrentRow(model_.selection().front(), QItemSelectionModel::NoUpdate);
    syncing_ = false;
    onSelectionChanged();
}

// Refreshes one entry after its material was edited; a material the model does not find is
// ignored.
void QxSelectMaterialDlg::updateItem(QxMaterial* material) {
    const int position = model_.updateItem(material);
    if (position < 0) return;
    QListWidget* list = activeList();
    if (position < list->count())
        list->item(position)->setText(QString::fromStdU16String(model_.entryTexts()[static_cast<std::size_t>(position)]));
    if (position == selectedIndex()) showPreview();
    // Needed in preview mode, where the picture may have changed although the text is the same.
    list->viewport()->update();
}

// Reads the selected rows back from the list into the model in ascending order, so rows 2 and 0
// give {0, 2}. With exactly one entry the editors move to its material; with none or several they
// keep what they show.
void QxSelectMaterialDlg::onSelectionChanged() {
    std::vector<int> selected;
    QListWidget* list = activeList();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) selected.push_back(i);
    model_.setSelection(selected);
    entryText_->setText(QString::fromStdU16String(model_.entryText()));
    showPreview();
    if (model_.selection().size() == 1) {
        CMy3DViewDoc* doc = model_.document();
        QxMaterial* material = doc->getMaterialList()[static_cast<std::size_t>(model_.selection().front())];
        switchEditorTo(material);
        // Only a chooser passes its selection on. The pane's own run of this method skips the
        // block, so the two cannot call each other in a loop.
        if (!model_.isPane()) {
            if (ownEditor_ && ownEditor_->isVisible()) ownEditor_->raise();
            if (views_) {
                QxMaterialListWindow* pane = views_->toolWindows().materialList;
                if (pane && pane != this && pane->isShown()) pane->selectItem(model_.selection().front());
            }
        }
    }
    updateButtons();
}

// Points the shared editor window, if there is one, at the material, and in a chooser also its own
// popup editor. An editor already on that material is left alone. The popup is created here on
// first use, which is why onCreate and onEdit can show it afterwards.
void QxSelectMaterialDlg::switchEditorTo(QxMaterial* material) {
    if (views_) {
        QxMaterialEditorWindow* editor = views_->toolWindows().materialEditor;
        if (editor && editor->material() != material) editor->showMaterial(material);
    }
    if (!model_.isPane()) {
        if (!ownEditor_) ownEditor_ = std::make_unique<QxSetupMaterialDlg>(this, views_, this);
        if (ownEditor_->material() != material) ownEditor_->showMaterial(material);
    }
}

// The model decides what is allowed. Create and load are not switched here; their handlers test
// for a document themselves.
void QxSelectMaterialDlg::updateButtons() {
    const QxMaterialListButtons b = model_.buttons();
    ok_->setEnabled(b.ok);
    erase_->setEnabled(b.erase);
    edit_->setEnabled(b.edit);
    copy_->setEnabled(b.copy);
    selectFigures_->setEnabled(b.selectFigures);
    giveToFigures_->setEnabled(b.giveToFigures);
}

// Returns the cached picture, or renders and stores it first. The model owns the image, so the
// pointer is for immediate use, as in the delegate's paint, and not for keeping.
const QxImageBuffer* QxSelectMaterialDlg::previewFor(int position) {
    if (!model_.canShowPreviews()) return nullptr;
    const QxImageBuffer* cached = model_.preview(position);
    if (cached == nullptr) {
        CMy3DViewDoc* doc = model_.document();
        // Covers a row the list still shows but the document no longer has.
        if (position < 0 || position >= static_cast<int>(doc->getMaterialList().size())) return nullptr;
        QxMaterial& material = *doc->getMaterialList()[static_cast<std::size_t>(position)];
        model_.setPreview(position, std::make_unique<QxImageBuffer>(renderMaterialPreviewImage(
                                        material, selectMaterialPreviewSide - 2, selectMaterialPreviewSide - 2)));
        // Fetched again because ownership of the new image has passed to the model.
        cached = model_.preview(position);
    }
    return cached;
}

// In preview mode the large box is hidden and a repaint of the list is enough; otherwise the box
// shows the single selected material, or is cleared for none or several.
void QxSelectMaterialDlg::showPreview() {
    if (model_.previewMode()) {
        previewList_->viewport()->update();
        return;
    }
    const int position = selectedIndex();
    if (position >= 0 && model_.canShowPreviews()) {
        CMy3DViewDoc* doc = model_.document();
        largePreview_->renderMaterial(*doc->getMaterialList()[static_cast<std::size_t>(position)]);
    } else {
        largePreview_->clearPreview();
    }
}

void QxSelectMaterialDlg::onCreate() {
    CMy3DViewDoc* doc = model_.document();
    if (doc == nullptr) return;
    const int position = createListMaterial(*doc);
    // A negative position means that nothing was created, so the list stays untouched.
    if (position < 0) return;
    model_.rebuildList();
    model_.setSelection({position});
    fillActiveList();
    // Called by hand because fillActiveList holds the signals back. In a chooser this also creates
    // ownEditor_, which is shown below.
    onSelectionChanged();
    if (model_.isPane()) {
        if (views_) {
            views_->framePaneShow(4, true);
            views_->framePaneFocus(4);
        }
    } else if (ownEditor_) {
        ownEditor_->show();
        if (views_) {
            if (auto* pane = dynamic_cast<QxSelectMaterialDlg*>(views_->toolWindows().materialList)) {
                pane->rebuildList();
                pane->selectItem(position);
            }
        }
    }
}

// Also reached by a double click, so it checks the selection itself and does not rely on the
// button being disabled.
void QxSelectMaterialDlg::onEdit() {
    if (model_.selection().size() != 1) return;
    switchEditorTo(model_.document()->getMaterialList()[static_cast<std::size_t>(model_.selection().front())]);
    if (model_.isPane()) {
        // The hooks for showing and focusing the frame's pane may be unset, so each is tested
        // before its call.
        if (views_ && views_->framePaneShow) {
            views_->framePaneShow(4, true);
            if (views_->framePaneFocus) views_->framePaneFocus(4);
        }
    } else if (ownEditor_) {
        ownEditor_->show();
        ownEditor_->raise();
    }
}

void QxSelectMaterialDlg::onLoad() {
    CMy3DViewDoc* doc = model_.document();
    if (doc == nullptr) return;
    // The dialog takes a path ending in "/" as the folder to open; otherwise the last part counts
    // as a file name.
    QxMaterialIOFileDlg dialog(true, QStringLiteral("kmm"), QString::fromStdString(programMaterialsFolder()), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int position = loadListMaterial(*doc, dialog.chosenPath());
    // On failure the message is the only effect; the list and selection stay as they were.
    if (position < 0) {
        showDialogMessage(this, selectMaterialOpenFailed);
        return;
    }
    model_.rebuildList();
    // The new row must be in the list before selectItem can mark it.
    fillActiveList();
    selectItem(position);
}

void QxSelectMaterialDlg::onCopy() {
    CMy3DViewDoc* doc = model_.document();
    if (doc == nullptr || model_.selection().empty()) return;
    const std::vector<int> added = copyListMaterials(*doc, model_.selection());
    model_.rebuildList();
    fillActiveList();
    // The selection moves from the originals to their copies.
    selectMaterials(added);
}

void QxSelectMaterialDlg::onDelete() {
    CMy3DViewDoc* doc = model_.document();
    if (doc == nullptr) return;
    // A false result leaves the list and its selection alone.
    if (!deleteListMaterials(*doc, model_.selection())) return;
    model_.rebuildList();
    fillActiveList();
    // Deleting shifts later positions, so that after removing 1 the old 3 is 2; the first entry is
    // selected in place of the old positions.
    selectItem(0);
}

void QxSelectMaterialDlg::onSelectFigures() {
    if (model_.isPane() && model_.document()) selectFiguresOfListMaterials(*model_.document(), model_.selection());
}

// Works in the pane only and with exactly one entry selected. materialListFollowsSelection is off
// during the call and then gets its former value back, so a list that was not following before
// does not start to.
void QxSelectMaterialDlg::onGiveToFigures() {
    if (!model_.isPane() || model_.document() == nullptr || model_.selection().size() != 1) return;
    const bool follows = views_ ? views_->materialListFollowsSelection : false;
    if (views_) views_->materialListFollowsSelection = false;
    giveListMaterialToSelection(*model_.document(), activeList()->currentRow());
    if (views_) views_->materialListFollowsSelection = follows;
}

// One visible figure is enough to allow a drag; hidden figures and null entries do not count.
bool QxSelectMaterialDlg::canArmDrag() const {
    CMy3DViewDoc* doc = model_.document();
    if (doc == nullptr) return false;
    for (const QxModelFigure* figure : doc->getFigureList())
        if (figure && figure->isVisible()) return true;
    return false;
}

// Finds the figure under the drop in two steps: the global point is mapped into the view manager
// to find the view, then into that view to pick figures. A drop outside the views, or on no
// fitting figure, ends without effect.
void QxSelectMaterialDlg::dropEntryAt(int row, const QPoint& globalPoint) {
    CMy3DViewDoc* doc = model_.document();
    if (views_ == nullptr || doc == nullptr || row < 0) return;
    const QPoint local = views_->mapFromGlobal(globalPoint);
    Qx3DView* view = views_->findViewAt(local.x(), local.y());
    if (view == nullptr || doc->getFigureList().empty()) return;
    const QPoint inView = view->mapFromGlobal(globalPoint);
    std::vector<std::int32_t> names;
    view->pickFigures(names, 2, 2, false, inView.x(), inView.y());
    QxModelFigure* target = nullptr;
    for (std::int32_t name : names) {
        // Picked names serve as indices into the figure list. With 5 figures, names {-1, 7, 2}
        // skip the first two and test figure 2; the first one that can have a material wins.
        if (name < 0 || name >= static_cast<int>(doc->getFigureList().size())) continue;
        QxModelFigure* figure = doc->getFigureList()[static_cast<std::size_t>(name)];
        if (figure && figure->canHaveMaterial()) {
            target = figure;
            break;
        }
    }
    if (target == nullptr) return;
    // Only the pane assigns the material; a drop from a chooser changes nothing.
    if (model_.isPane()) dropListMaterialOnFigure(*doc, row, target);
}

// The pane ignores this, since QDialog would close it. A chooser stores the position before the
// base call, so chosenPosition() is ready when exec() returns.
void QxSelectMaterialDlg::accept() {
    if (model_.isPane()) return;
    chosen_ = model_.okPosition();
    QDialog::accept();
}

// Escape leads here in a QDialog; ignoring it keeps the pane open.
void QxSelectMaterialDlg::reject() {
    if (model_.isPane()) return;
    QDialog::reject();
}

// Runs the chooser modally and writes chosenIndex only when it was accepted; on false the caller's
// value is untouched. Without a view manager or document no dialog appears.
bool QxMaterialChooserDialogs::chooseMaterial(int preselectedIndex, int& chosenIndex) {
    Qx3DViewManager* views = views_ ? views_() : nullptr;
    if (views == nullptr || views->document() == nullptr) return false;
    QxMaterialListWindow* pane = views->toolWindows().materialList;
    auto* paneWidget = dynamic_cast<QWidget*>(pane);
    // Remembered so that a pane that was already disabled stays disabled afterwards.
    const bool paneWasEnabled = paneWidget && paneWidget->isEnabled();
    if (paneWidget) paneWidget->setEnabled(false);
    QxSelectMaterialDlg dialog(views, false, QApplication::activeWindow());
    // A negative index opens the chooser with nothing selected.
    dialog.selectItem(preselectedIndex);
    const int result = dialog.exec();
    if (paneWidget) {
        paneWidget->setEnabled(paneWasEnabled);
        // Done after a cancel too, because materials created, loaded or deleted in the chooser
        // stay in the document.
        if (pane->isFilled()) pane->updateList();
    }
    if (QxMaterialEditorWindow* editor = views->toolWindows().materialEditor) editor->refresh();
    if (result != QDialog::Accepted) return false;
    chosenIndex = dialog.chosenPosition();
    return true;
}
