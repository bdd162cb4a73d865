/*
 * Shows the form's groups as a tree and lets the user choose one. The form holds a flat list whose
 * entries name their children by index; the constructor and addChildren turn it into tree items
 * that remember those indices. A selection passes its index to the form, which decides whether OK
 * is enabled. The icons come from a shared picture table filled through loadIcons.
 */
#include "app/dialogs/QxAddToGroupDlg.h"

#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxStartupPictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

// Qt needs this explicit call when the resources are linked from a static library, where the
// linker may otherwise drop them.
static void registerGroupChooserIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_group_chooser_icons);
}

namespace {

// The item's index in the form's list, beside its number in Qt::UserRole.
constexpr int formIndexRole = Qt::UserRole + 1;

// The pictures of km_group_chooser_icons.qrc (":/icons/<id>"), decoded
// once (loadIcons).
constexpr std::array<int, 4> pictureIds = {390, 439, 391, 392};

// A function-local static, so the table is built on first use and shared by all the dialogs.
QxStartupPictures& pictureTable() {
    static QxStartupPictures table;
    return table;
}

QPixmap groupChooserPixmap(int id) {
    QxAddToGroupDlg::loadIcons();
    return pictureTable().picture(id);
}

} // namespace

void QxAddToGroupDlg::loadIcons() {
    // The static runs the registration once, however often icons are requested; the comma
    // expression only supplies a value to store.
    static const bool registered = (registerGroupChooserIcons(), true);
    (void)registered;
    pictureTable().decode("icons", pictureIds);
}

// The image value is used as an index and must be 0, 1 or 2; 1 gives picture 439. For a locked
// item picture 392 is painted on top. QPixmap detaches when painted on, so the unmarked picture in
// the table is not changed. A null pixmap is skipped, as it cannot be painted on.
QIcon QxAddToGroupDlg::itemIcon(QxGroupItemImage image, bool locked) {
    static const int ids[3] = {390, 439, 391};
    QPixmap pixmap = groupChooserPixmap(ids[static_cast<int>(image)]);
    if (locked && !pixmap.isNull()) {
        QPainter painter(&pixmap);
        painter.drawPixmap(0, 0, groupChooserPixmap(392));
    }
    return QIcon(pixmap);
}

QxAddToGroupDlg::QxAddToGroupDlg(QxAddToGroupForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("グループ/関節に図形を追加"));
    setObjectName(QString::number(QxAddToGroupForm::dialogId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("追加するグループ/関節を選択してください。"), this));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QString::number(QxAddToGroupForm::treeId));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSortingEnabled(false);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setIconSize(QSize(16, 16));
    layout->addWidget(tree_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = makeDefaultOkButton(this);
    auto* cancel = makeSideButton(QStringLiteral("ｷｬﾝｾﾙ"), 2, this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The root, then every node under its parent's item in name order.
    const std::vector<QxAddToGroupItem>& items = form_.items();
    // Entry 0 is the root, and an empty list leaves the tree empty.
    if (!items.empty()) {
        auto* root = new QTreeWidgetItem(tree_);
        root->setText(0, QString::fromStdU16String(items.front().name));
        root->setIcon(0, itemIcon(items.front().image, false));
        root->setData(0, Qt::UserRole, items.front().number);
        root->setData(0, formIndexRole, 0);
        addChildren(root, 0);
        root->setExpanded(true);
    }
    // Connected after the tree is filled, so the OK button's first state is set by hand below.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &QxAddToGroupDlg::selectionChanged);
    ok_->setEnabled(form_.canConfirm());
}

// Adds the children of one entry, then theirs, depth first. If entry 0 has children 2 and 5, the
// root gets two items that store 2 and 5. The child indices must form a tree, since a loop would
// never end.
void QxAddToGroupDlg::addChildren(QTreeWidgetItem* item, int formIndex) {
    const std::vector<QxAddToGroupItem>& items = form_.items();
    for (const int child : items[static_cast<std::size_t>(formIndex)].children) {
        const QxAddToGroupItem& entry = items[static_cast<std::size_t>(child)];
        auto* made = new QTreeWidgetItem(item);
        made->setText(0, QString::fromStdU16String(entry.name));
        made->setIcon(0, itemIcon(entry.image, entry.locked));
        made->setData(0, Qt::UserRole, entry.number);
        made->setData(0, formIndexRole, child);
        addChildren(made, child);
        // The view keeps the expanded state, so the item must already be in the tree, which its
        // parent in the constructor call ensures.
        if (entry.expanded)
            made->setExpanded(true);
    }
}

void QxAddToGroupDlg::selectionChanged() {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    // With nothing selected, the form keeps its last choice and the OK button its state.
    if (selected.isEmpty())
        return;
    // Passes the index in the form's list, not the item's number from Qt::UserRole.
    form_.selectItem(selected.front()->data(0, formIndexRole).toInt());
    ok_->setEnabled(form_.canConfirm());
}

// Blocks until the dialog closes. The choice itself stays in the form, which may hold a selection
// even after cancelling, so the caller must go by the result.
bool QxAddToGroupDialogRunner::run(QxAddToGroupForm& form) {
    QxAddToGroupDlg dialog(form, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
