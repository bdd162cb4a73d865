/*
 * Runs the texture list in two forms, a modal chooser and a dockable pane, with one set of widgets
 * over a form object that holds the items, the selection and the button states. The handlers that
 * change the list act on form_ and then call showForm(), which rewrites the widgets from it.
 * Clicks in the list go the other way, through onListSelectionChanged(), and updating_ keeps the
 * two directions from feeding each other. views_ tells the uses apart: it is null in the chooser,
 * whose document is given once, and set in the pane, which rebinds to the manager's document in
 * updateList().
 */
#include "app/QxSelectTextureDlg.h"

#include "app/QxImageFileBrowser.h"
#include "app/QxToolTipListCtrl.h"
#include "app/controls/QxDibPreview.h"
#include "app/controls/QxDialogButtons.h"
#include "app/dialogs/QxNewTextureDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "exchange/QxTextureOverAllFaces.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "view/Qx3DViewManager.h"
#include "document/QxCommandSelectionRequest.h"
#include "figures/core/QxModelFigure.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "materials/textures/QxTextureMappingStart.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Column 0 holds the name, so kind k (from 0) is shown in column k + 1. build() spells out one
// title per kind and must stay in step with this count.
constexpr int selectTextureKindColumns = kTextureKindCount;

// The use-mask icon of a kind column: the program's own small mark.
class SelectTextureUseDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The standard cell comes first, so the selection background lies under the mark instead
        // of covering it.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() == 0)
            return;
        // The mask is stored once per row, in column 0, where showForm() puts it. Bit (column - 1)
        // belongs to a column: a mask of 5 (binary 101) marks columns 1 and 3.
        const int mask = index.sibling(index.row(), 0).data(Qt::UserRole).toInt();
        if ((mask & (1 << (index.column() - 1))) == 0)
            return;
        const QRect cell = option.rect;
        const int side = 16;
        // Centres a 16 pixel square: in a 38 pixel column it starts 11 pixels in. A narrower cell
        // starts it at its left edge, and the clip below cuts off what would run into the next
        // column.
        const int left = cell.width() < side ? cell.left() : cell.left() + (cell.width() - side) / 2;
        // The view paints its other cells with the same painter, so clip, pen and brush have to be
        // put back.
        painter->save();
        painter->setClipRect(cell);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(40, 90, 40), 1));
        painter->setBrush(QColor(90, 190, 90));
        painter->drawEllipse(QRect(left + 3, cell.top() + 3, side - 6, side - 6));
        painter->restore();
    }
};

// The scaled picture of the single selected texture.
class SelectTexturePreview : public QWidget {
public:
    SelectTexturePreview(const QxTextureListForm& form, QWidget* parent)
        : QWidget(parent), form_(form) {
        setObjectName(QString::number(QxTextureListForm::previewId));
        setFixedSize(75, 75);
    }

protected:
    // The frame is drawn before any check, so every early return leaves an empty bordered box
    // rather than the previous picture.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        CMy3DViewDoc* document = form_.document();
        const std::vector<int> selected = form_.selectedPositions();
        // Positions are only meaningful against an unchanged texture list, so nothing is looked up
        // while the document reports a change. No selection, or more than one texture, also shows
        // no picture.
        if (document == nullptr || document->isTexturesChanged() || selected.size() != 1)
            return;
        const std::vector<QxTexture*>& list = document->getTextureList();
        // A negative position becomes a huge unsigned value here, so the single upper bound check
        // below rejects it too.
        const auto at = static_cast<std::size_t>(selected.front());
        if (at >= list.size() || list[at] == nullptr)
            return;
        const QxImageBuffer& image = list[at]->getImage();
        // Both sizes are divisors in the scales below.
        if (image.width() <= 0 || image.height() <= 0)
            return;
        const QRect area = rect().adjusted(1, 1, -1, -1);
        // The smaller scale wins, so the whole image fits and keeps its proportions; the other
        // direction is centred. In the 73 × 73 area a 200 × 100 image has scales 0.365 by width
        // and 0.73 by height, giving 73 × 36 placed 18 pixels down. Images smaller than the area
        // are enlarged by the same rule.
        const double byHeight = static_cast<double>(area.height()) / image.height();
        const double byWidth = static_cast<double>(area.width()) / image.width();
        int x = area.left();
        int y = area.top();
        int w = area.width();
        int h = area.height();
        if (byHeight < byWidth) {
            w = static_cast<int>(image.width() * byHeight);
            x += (area.width() - w) / 2;
        } else {
            h = static_cast<int>(image.height() * byWidth);
            y += (area.height() - h) / 2;
        }
        paintDibPreview(painter, x, y, w, h, image, area);
    }

private:
    // The dialog's own form, read afresh at each paint. Nothing is cached here, so showControls()
    // only has to call update().
    const QxTextureListForm& form_;
};

// "テクスチャ（全面に）" picks its texture in a chooser and hides this pane
// meanwhile.
class SelectTexturePaneChooser : public QxTextureChooser {
public:
    explicit SelectTexturePaneChooser(QxSelectTextureDlg& pane) : pane_(pane) {}

    // Opens a second, independent instance of the dialog in its chooser form; the pane's own
    // selection plays no part. The position is read while that dialog still exists, and cancelling
    // gives no value.
    std::optional<int> chooseTexture(CMy3DViewDoc& document) override {
        QxSelectTextureDlg chooser(document, pane_.window());
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.form().currentPosition();
    }
    bool isTexturePaneShown() const override { return pane_.isShown(); }
    void hideTexturePane() override { dock()->hide(); }
    void showTexturePaneRebuilt() override {
        pane_.updateList();
        dock()->show();
    }

private:
    // The widget to hide or show: the surrounding dock when the pane sits in one, so that its
    // title bar goes too, otherwise the pane itself.
    QWidget* dock() const {
        auto* frame = qobject_cast<QDockWidget*>(pane_.parentWidget());
        return frame != nullptr ? static_cast<QWidget*>(frame) : static_cast<QWidget*>(&pane_);
    }

    QxSelectTextureDlg& pane_;
};

} // namespace

// build() must come before showForm(), which writes to the widgets without checking them for null.
QxSelectTextureDlg::QxSelectTextureDlg(CMy3DViewDoc& document, QWidget* parent)
    : QDialog(parent), form_(true, &document) {
    setObjectName(QString::number(QxTextureListForm::chooserDialogId));
    setWindowTitle(QStringLiteral("テクスチャの選択"));
    build();
    form_.rebuildList();
    showForm();
}

// Qt::Widget makes the dialog an embedded child instead of a window of its own. The form has no
// document yet and the list stays empty until showEvent() calls updateList().
QxSelectTextureDlg::QxSelectTextureDlg(Qx3DViewManager& views, QWidget* parent)
    : QDialog(parent, Qt::Widget), form_(false), views_(&views) {
    setObjectName(QString::number(QxTextureListForm::paneDialogId));
    setWindowTitle(QStringLiteral("テクスチャ一覧"));
    build();
    chooser_ = std::make_unique<SelectTexturePaneChooser>(*this);
    // The hook gets a plain pointer while chooser_ keeps the ownership, so the destructor has to
    // withdraw it.
    setTextureOverAllFacesChooser(chooser_.get());
}

// Clears the hook only if it still points to this pane's chooser, so a registration made later by
// another pane survives. This body runs before chooser_ is destroyed, so the hook is not left with
// a dangling pointer.
QxSelectTextureDlg::~QxSelectTextureDlg() {
    if (chooser_ && textureOverAllFacesChooser() == chooser_.get())
        setTextureOverAllFacesChooser(nullptr);
}

// Creates every widget for both uses and then hides the ones a use does not need. showControls()
// can therefore set all button states without asking which use it serves.
void QxSelectTextureDlg::build() {
    const bool chooser = form_.isChooser();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);

    preview_ = new SelectTexturePreview(form_, this);
    size_ = new QLabel(this);
    size_->setObjectName(QString::number(QxTextureListForm::sizeTextId));
    size_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(preview_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(size_, 0, 1);

    list_ = new QxToolTipListCtrl(this);
    list_->setObjectName(QString::number(QxTextureListForm::listId));
    list_->setRootIsDecorated(false);
    // Row numbers serve as form positions throughout, so the rows must stay in the form's order:
    // no sorting and no clickable headers.
    list_->setSortingEnabled(false);
    // The chooser hands back one position, while the pane lets several textures be selected, for
    // example to delete them together.
    list_->setSelectionMode(chooser ? QAbstractItemView::SingleSelection
                                    : QAbstractItemView::ExtendedSelection);
    list_->setItemDelegate(new SelectTextureUseDelegate(list_));
    const QStringList titles{QStringLiteral("名前"),   QStringLiteral("標準"),
                             QStringLiteral("凹凸"),   QStringLiteral("透明度"),
                             QStringLiteral("光沢"),   QStringLiteral("反射率"),
                             QStringLiteral("クリッピング"), QStringLiteral("発光")};
    list_->setHeaderLabels(titles);
    list_->header()->setSectionsClickable(false);
    list_->setColumnWidth(0, 105);
    for (int column = 1; column <= selectTextureKindColumns; ++column)
        list_->setColumnWidth(column, 38);
    list_->rebuildHeaderTips();
    grid->addWidget(list_, 1, 0, 1, 2);

    auto* buttons = new QVBoxLayout();
    const auto makeButton = [this, buttons](int id, const char16_t* text) {
        auto* button = makeSideButton(QString::fromUtf16(text), id, this);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* create = makeButton(QxTextureListForm::newId, u"作成...");
    attributes_ = makeButton(QxTextureListForm::attributesId, u"属性...");
    QPushButton* load = makeButton(QxTextureListForm::loadId, u"読み込み...");
    delete_ = makeButton(QxTextureListForm::deleteId, u"削除");
    buttons->addStretch(1);
    selectFigures_ = makeButton(QxTextureListForm::selectFiguresId, u"図形選択");
    putOnFigures_ = makeButton(QxTextureListForm::putOnFiguresId, u"図形に設定");
    ok_ = makeButton(1, u"OK");
    ok_->setDefault(true);
    cancel_ = makeButton(2, u"ｷｬﾝｾﾙ");
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    if (chooser) {
        delete_->hide();
        selectFigures_->hide();
        putOnFigures_->hide();
    } else {
        ok_->hide();
        cancel_->setText(QStringLiteral("閉じる"));
        cancel_->hide();
    }

    connect(create, &QPushButton::clicked, this, [this] { onNew(); });
    connect(attributes_, &QPushButton::clicked, this, [this] { onAttributes(); });
    connect(load, &QPushButton::clicked, this, [this] { onLoad(); });
    connect(delete_, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(selectFigures_, &QPushButton::clicked, this, [this] { onSelectFigures(); });
    connect(putOnFigures_, &QPushButton::clicked, this, [this] { onPutOnFigures(); });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { onListSelectionChanged(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { onItemDoubleClicked(item); });

    if (chooser) {
        // Sized through its top and bottom edges only.
        adjustSize();
        setFixedWidth(width());
        setMinimumHeight(height());
    }
}

// The pane asks the manager on each call, so the result can differ from form_.document() until
// updateList() rebinds the form. onNew() and onLoad() compare the two for that reason.
CMy3DViewDoc* QxSelectTextureDlg::currentDocument() const {
    return views_ != nullptr ? views_->doc : form_.document();
}

void QxSelectTextureDlg::showForm() {
    // Clearing and selecting rows emits itemSelectionChanged; without this flag the half-built
    // selection would be written back into form_.
    updating_ = true;
    list_->clear();
    const std::vector<QxTextureListItem>& items = form_.items();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const QxTextureListItem& item : items) {
        auto* row = new QTreeWidgetItem();
        row->setText(0, QString::fromStdU16String(item.name));
        row->setData(0, Qt::UserRole, item.useMask);
        rows.push_back(row);
    }
    list_->addTopLevelItems(rows);
    // An item can be selected only once it belongs to a tree, so this loop has to follow
    // addTopLevelItems().
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].selected)
            rows[static_cast<qsizetype>(i)]->setSelected(true);
    const int current = form_.currentPosition();
    if (current >= 0 && current < rows.size()) {
        // NoUpdate moves the current row without touching the selection just restored; the plain
        // call would change a multiple selection.
        list_->setCurrentItem(rows[current], 0, QItemSelectionModel::NoUpdate);
        list_->scrollToItem(rows[current]);
    }
    updating_ = false;
    showControls();
}

void QxSelectTextureDlg::showControls() {
    const QxTextureListButtons b = form_.buttons();
    ok_->setEnabled(b.ok);
    delete_->setEnabled(b.del);
    attributes_->setEnabled(b.attributes);
    selectFigures_->setEnabled(b.selectFigures);
    putOnFigures_->setEnabled(b.putOnFigures);
    size_->setText(QString::fromStdU16String(form_.sizeText()));
    preview_->update();
}

void QxSelectTextureDlg::onListSelectionChanged() {
    if (updating_)
        return;
    std::vector<int> selected;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected())
            selected.push_back(i);
    // The rows were collected from top to bottom, so the positions are ascending. With no current
    // item the second argument is -1.
    form_.selectionChanged(selected, list_->indexOfTopLevelItem(list_->currentItem()));
    showControls();
}

void QxSelectTextureDlg::onItemDoubleClicked(QTreeWidgetItem* item) {
    // The row number is taken first because showForm() clears the list and so deletes the item. A
    // double click opens the attributes in the chooser as well; it does not accept the dialog.
    const int row = list_->indexOfTopLevelItem(item);
    if (row < 0)
        return;
    form_.selectItem(row, true);
    showForm();
    onAttributes();
}

void QxSelectTextureDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The chooser was filled by its constructor and keeps that content.
    if (views_ != nullptr)
        updateList();
}

bool QxSelectTextureDlg::isShown() const {
    return isVisible();
}

void QxSelectTextureDlg::selectItem(int index) {
    form_.selectItem(index, true);
    showForm();
}

void QxSelectTextureDlg::updateList() {
    // Rebinds only when the manager's document is another one, which may also mean null; the items
    // are rebuilt in either case.
    if (views_ != nullptr && form_.document() != views_->doc)
        form_.bind(views_->doc);
    form_.rebuildList();
    showForm();
}

// Like selectItem(), this does not go through updateList(), so the indices must refer to the list
// the form holds now.
void QxSelectTextureDlg::selectTextures(const std::vector<int>& indices) {
    form_.selectTextures(indices);
    showForm();
}

void QxSelectTextureDlg::onNew() {
    if (currentDocument() == nullptr)
        return;
    // Brings the form to the current document first, so that the suggested name and the new
    // texture belong to it.
    if (form_.document() != currentDocument())
        updateList();
    QxNewTextureDlg dialog(this);
    dialog.name = QString::fromStdU16String(form_.suggestedNewName());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor c = dialog.color;
    // Red goes into the lowest byte, then green, then blue: (255, 128, 0) becomes 0x0080FF.
    const std::uint32_t packed = static_cast<std::uint32_t>(c.red()) |
                                 (static_cast<std::uint32_t>(c.green()) << 8) |
                                 (static_cast<std::uint32_t>(c.blue()) << 16);
    form_.createTexture(dialog.name.toStdU16String(), dialog.width, dialog.height, packed);
    showForm();
}

void QxSelectTextureDlg::onLoad() {
    CMy3DViewDoc* document = currentDocument();
    if (document == nullptr)
        return;
    if (form_.document() != document)
        updateList();
    QString path;
    if (!browseImageFile(this, path))
        return;
    // A returned text means failure and is shown if the document has prompts; an empty result
    // means success. The list is refreshed after both.
    const std::optional<std::u16string> failure = form_.loadTexture(path.toStdString());
    if (failure && document->prompts() != nullptr)
        document->prompts()->showMessage(*failure);
    showForm();
}

void QxSelectTextureDlg::onAttributes() {
    if (form_.editAttributes())
        showForm();
}

void QxSelectTextureDlg::onDelete() {
    form_.deleteSelected();
    showForm();
}

void QxSelectTextureDlg::onSelectFigures() {
    form_.selectFiguresByTexture();
}

void QxSelectTextureDlg::accept() {
    if (!form_.isChooser())
        return;
    // The form can refuse, and the dialog then stays open.
    if (form_.accept())
        QDialog::accept();
}

// QDialog calls this for the Escape key too. Ignoring it in the pane keeps the embedded dialog
// from hiding itself inside its dock.
void QxSelectTextureDlg::reject() {
    if (form_.isChooser())
        QDialog::reject();
}

void QxSelectTextureDlg::onPutOnFigures() {
    CMy3DViewDoc* document = currentDocument();
    const std::vector<int> positions = form_.selectedPositions();
    if (views_ == nullptr || document == nullptr || positions.size() != 1)
        return;
    const auto& list = document->getTextureList();
    const int position = positions.front();
    if (position < 0 || position >= static_cast<int>(list.size()))
        return;
    QxTexture* texture = list[static_cast<std::size_t>(position)];
    // The same button ends a running placement, and that press does not start a new one.
    if (views_->currentInteractionMode() == textureMappingInteractionMode) {
        views_->resetToDefaultInteraction();
        return;
    }
    // Accepts figures and parts, but only of the listed types; the list for parts is the shorter
    // one.
    QxCommandSelectionRequest request;
    request.anyType = false;
    request.figures = true;
    request.parts = true;
    request.figureTypes = {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface,
                           kFigureSDivSurface, kFigureHeightField};
    request.partTypes = {kFigureTriangleMesh, kFigureSDivSurface};
    // The flag is switched on just for the request. Its old value is put back before the result is
    // tested, so a cancelled request restores it too.
    const bool following = views_->textureListFollowsSelection;
    views_->textureListFollowsSelection = true;
    std::vector<int> selected;
    const bool chosen = views_->requireSelectionBeforeCommand(selected, request, 32900);
    views_->textureListFollowsSelection = following;
    if (!chosen)
        return;
    startTextureMapping(*document, *views_, texture);
}
