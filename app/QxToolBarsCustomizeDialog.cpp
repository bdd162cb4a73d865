/*
 * Builds the customisation dialog and carries its edits straight to the frame's QxFrameToolBars,
 * so there is no apply step. The lists only mirror the bars: a row of barList or an index of
 * targetBars stands for the bar at the same position in toolBars(), which is fetched anew for each
 * action. After bars are added, renamed or deleted, refreshToolBarList must therefore run; it
 * refills both lists and then the buttons of the target bar. Commands travel by id from
 * commandList to the target bar, and buttons are taken off by the action pointer kept in their
 * row.
 */
#include "app/QxToolBarsCustomizeDialog.h"

#include "app/CMainFrame.h"
#include "app/QxFrameCustomization.h"
#include "app/QxMFCToolBarsKeyboardPropertyPage.h"
#include "app/QxProfile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// A push button in a dialog is an auto-default button unless told otherwise, and Enter could then
// press it; switching that off keeps Enter in a list or combo from adding or deleting something.
QPushButton* pageButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// The result of of() is dereferenced without a test, so the frame must have its QxFrameToolBars
// before this dialog is constructed.
QxFrameToolBars& barsOf(CMainFrame& frame) {
    return *QxFrameToolBars::of(frame);
}

} // namespace

// Handed out by reference so that the owner of the extension menu can assign its function. Until
// then it is empty, and calling an empty std::function throws, which is why resetMenuBar tests it
// first.
std::function<void(CMainFrame&)>& extensionMenuRebuilder() {
    static std::function<void(CMainFrame&)> rebuilder;
    return rebuilder;
}

// The frame is both Qt parent and stored reference, so the dialog must not be used once the frame
// is gone. The tool-bar page is made before the command page, and its first refresh relies on
// targetBars still being null.
QxToolBarsCustomizeDialog::QxToolBarsCustomizeDialog(CMainFrame& owner)
    : QDialog(&owner), frame(owner) {
    setObjectName(QStringLiteral("CustomizeDialog"));
    setWindowTitle(QStringLiteral("カスタマイズ"));
    setModal(false);
    // Cancelling gives a null string, and an accepted but blank name gives an empty one. The
    // callers test isEmpty(), so both leave the bars as they are.
    askBarName = [this](const QString& current) {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("ツール バー名"),
                                                   QStringLiteral("ツール バー名(&T):"),
                                                   QLineEdit::Normal, current, &ok);
        return ok ? name : QString();
    };
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->addTab(createToolBarPage(), QStringLiteral("ツール バー"));
    tabs->addTab(createCommandPage(), QStringLiteral("コマンド"));
    keyboard = new QxMFCToolBarsKeyboardPropertyPage(frame, tabs);
    tabs->addTab(keyboard, QStringLiteral("キーボード"));
    tabs->addTab(createMenuPage(), QStringLiteral("メニュー"));
    tabs->addTab(createOptionPage(), QStringLiteral("オプション"));
    layout->addWidget(tabs);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // The Close button has the reject role, so the box reports it through rejected().
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(close);
}

// ---- Tool bars --------------------------------------------------------------------

QWidget* QxToolBarsCustomizeDialog::createToolBarPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("ToolBarPage"));
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("ツール バー(&A):"), page), 0, 0);
    barList = new QListWidget(page);
    barList->setObjectName(QStringLiteral("toolBarList"));
    layout->addWidget(barList, 1, 0, 5, 1);
    QPushButton* buttons[] = {
        pageButton(QStringLiteral("新規作成(&N)..."), "newToolBar", page),
        pageButton(QStringLiteral("名前の変更(&E)..."), "renameToolBar", page),
        pageButton(QStringLiteral("削除(&D)"), "deleteToolBar", page),
        pageButton(QStringLiteral("リセット(&R)"), "resetToolBar", page),
    };
    for (int i = 0; i < 4; ++i)
        layout->addWidget(buttons[i], 1 + i, 1);
    connect(buttons[0], &QPushButton::clicked, this, [this] { newToolBar(); });
    connect(buttons[1], &QPushButton::clicked, this, [this] { renameToolBar(); });
    connect(buttons[2], &QPushButton::clicked, this, [this] { deleteToolBar(); });
    connect(buttons[3], &QPushButton::clicked, this, [this] { resetToolBar(); });
    // Ticking a row shows or hides its bar at once. The signal comes for any change to an item,
    // including its text or a tick set by code, so refreshToolBarList has to block it while it
    // fills the list.
    connect(barList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const auto bars = barsOf(frame).toolBars();
        const int row = barList->row(item);
        if (row >= 0 && row < static_cast<int>(bars.size()))
            bars[static_cast<std::size_t>(row)]->setVisible(item->checkState() == Qt::Checked);
    });
    // The button array is local to this function, so the lambda copies its pointers; capturing it
    // by reference would leave them dangling after the return. Rename and delete are offered for
    // user bars only, reset for any selected bar.
    auto updateButtons = [this, buttons] {
        const bool user = barsOf(frame).isUserToolBar(selectedToolBar());
        buttons[1]->setEnabled(user);
        buttons[2]->setEnabled(user);
        buttons[3]->setEnabled(selectedToolBar() != nullptr);
    };
    connect(barList, &QListWidget::currentRowChanged, this, updateButtons);
    refreshToolBarList();
    // The refresh blocks the list's signals, so currentRowChanged has not reached updateButtons
    // yet and the first states are set by hand.
    updateButtons();
    return page;
}

// Refills the list and puts the selection back by row number, clamped to the new length. With row
// 4 selected and four bars left, min(max(4, 0), 3) selects row 3; with no row selected before, -1
// becomes 0; with no bars at all the result is -1, which means no selection.
void QxToolBarsCustomizeDialog::refreshToolBarList() {
    // Without the blocker, each setCheckState would reach the itemChanged handler and switch the
    // visibility of bars while the list is half filled.
    const QSignalBlocker blocker(barList);
    const int row = barList->currentRow();
    barList->clear();
    for (QToolBar* bar : barsOf(frame).toolBars()) {
        auto* item = new QListWidgetItem(bar->windowTitle(), barList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    barList->setCurrentRow(std::min(std::max(row, 0), barList->count() - 1));
    // Null on the first call, which comes from createToolBarPage before the command page exists.
    if (targetBars != nullptr) {
        // Clearing and refilling the combo would otherwise run fillButtonList for passing index
        // changes; it is called once below instead, when the index is final.
        const QSignalBlocker targetBlocker(targetBars);
        const int target = targetBars->currentIndex();
        targetBars->clear();
        for (QToolBar* bar : barsOf(frame).toolBars())
            targetBars->addItem(bar->windowTitle());
        targetBars->setCurrentIndex(std::min(std::max(target, 0), targetBars->count() - 1));
        fillButtonList();
    }
}

// Null when no row is selected or when the row lies beyond the present bars, so callers must be
// ready for null.
QToolBar* QxToolBarsCustomizeDialog::selectedToolBar() const {
    const auto bars = barsOf(frame).toolBars();
    const int row = barList->currentRow();
    return row >= 0 && row < static_cast<int>(bars.size()) ? bars[static_cast<std::size_t>(row)]
                                                            : nullptr;
}

void QxToolBarsCustomizeDialog::selectToolBar(QToolBar* bar) {
    const auto bars = barsOf(frame).toolBars();
    const auto found = std::find(bars.begin(), bars.end(), bar);
    if (found != bars.end())
        barList->setCurrentRow(static_cast<int>(found - bars.begin()));
}

// Does nothing when the limit of user bars is reached or the name prompt is cancelled. The
// suggested name counts on from the existing user bars: with two of them it ends in 3.
void QxToolBarsCustomizeDialog::newToolBar() {
    QxFrameToolBars& bars = barsOf(frame);
    if (static_cast<int>(bars.userToolBars().size()) >= maxUserToolBars)
        return;
    const QString name = askBarName(
        QStringLiteral("ユーザー定義 %1").arg(bars.userToolBars().size() + 1));
    if (name.isEmpty())
        return;
    QToolBar* bar = bars.createUserToolBar(name);
    // The refresh must come before the selection: selectToolBar sets a row number, and the new bar
    // has no row until the list is refilled.
    refreshToolBarList();
    selectToolBar(bar);
}

// The button is disabled for other bars, but the method is public, so it tests the bar again
// before reading its title.
void QxToolBarsCustomizeDialog::renameToolBar() {
    QToolBar* bar = selectedToolBar();
    if (!barsOf(frame).isUserToolBar(bar))
        return;
    const QString name = askBarName(bar->windowTitle());
    if (name.isEmpty())
        return;
    barsOf(frame).renameUserToolBar(bar, name);
    refreshToolBarList();
}

void QxToolBarsCustomizeDialog::deleteToolBar() {
    QToolBar* bar = selectedToolBar();
    if (!barsOf(frame).isUserToolBar(bar))
        return;
    barsOf(frame).deleteUserToolBar(bar);
    refreshToolBarList();
}

void QxToolBarsCustomizeDialog::resetToolBar() {
    barsOf(frame).resetToolBar(selectedToolBar());
    // Only the button list is refilled. It shows the target bar of the command page, which may be
    // another bar than the one reset here.
    fillButtonList();
}

// ---- Commands ---------------------------------------------------------------------

QWidget* QxToolBarsCustomizeDialog::createCommandPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("CommandPage"));
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("分類(&G):"), page), 0, 0);
    commandCategories = new QComboBox(page);
    commandCategories->setObjectName(QStringLiteral("commandCategories"));
    for (const QxCustomizeCategory& category : customizeCategories(frame))
        commandCategories->addItem(category.name);
    layout->addWidget(commandCategories, 1, 0);
    commandList = new QListWidget(page);
    commandList->setObjectName(QStringLiteral("commandList"));
    layout->addWidget(commandList, 2, 0, 3, 1);

    layout->addWidget(new QLabel(QStringLiteral("ツール バー(&T):"), page), 0, 2);
    targetBars = new QComboBox(page);
    targetBars->setObjectName(QStringLiteral("targetToolBar"));
    layout->addWidget(targetBars, 1, 2);
    buttonList = new QListWidget(page);
    buttonList->setObjectName(QStringLiteral("buttonList"));
    layout->addWidget(buttonList, 2, 2, 3, 1);

    auto* add = pageButton(QStringLiteral("追加(&A) >>"), "addCommand", page);
    auto* remove = pageButton(QStringLiteral("<< 削除(&R)"), "removeButton", page);
    layout->addWidget(add, 2, 1);
    layout->addWidget(remove, 3, 1);
    connect(add, &QPushButton::clicked, this, [this] { addSelectedCommand(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeSelectedButton(); });
    // Connected after the categories were added, so filling the combo does not call
    // fillCommandList before commandList exists; the first fill is the explicit call below.
    connect(commandCategories, &QComboBox::currentIndexChanged, this,
            [this] { fillCommandList(); });
    connect(targetBars, &QComboBox::currentIndexChanged, this, [this] { fillButtonList(); });
    // The first item added moves the combo's index from -1 to 0 and so runs fillButtonList, which
    // is why buttonList is created earlier.
    for (QToolBar* bar : barsOf(frame).toolBars())
        targetBars->addItem(bar->windowTitle());
    fillCommandList();
    fillButtonList();
    return page;
}

// The combo's index is used as an index into a fresh customizeCategories list, so that function
// must return the categories in the same order as when the combo was filled.
void QxToolBarsCustomizeDialog::fillCommandList() {
    commandList->clear();
    const auto categories = customizeCategories(frame);
    const int index = commandCategories->currentIndex();
    if (index < 0 || index >= static_cast<int>(categories.size()))
        return;
    for (int id : categories[static_cast<std::size_t>(index)].commands) {
        auto* item = new QListWidgetItem(customizeCommandName(frame, id), commandList);
        // The row shows a name, but addSelectedCommand needs the id, so it travels with the item.
        item->setData(Qt::UserRole, id);
    }
    commandList->setCurrentRow(commandList->count() > 0 ? 0 : -1);
}

// Lists the target bar's actions in their order on the bar, separators included. It has to run
// after each change to the bar, because the rows hold pointers to its actions.
void QxToolBarsCustomizeDialog::fillButtonList() {
    if (buttonList == nullptr)
        return;
    buttonList->clear();
    const auto bars = barsOf(frame).toolBars();
    const int index = targetBars->currentIndex();
    if (index < 0 || index >= static_cast<int>(bars.size()))
        return;
    for (QAction* item : bars[static_cast<std::size_t>(index)]->actions()) {
        // An action without data gives 0 here. The history combo is recognized by its id and by
        // being a QWidgetAction, so an ordinary button with the same id keeps its own text.
        const int id = item->data().toInt();
        QString text = item->isSeparator() ? QStringLiteral("----") : item->text();
        if (id == historyComboCommandId && qobject_cast<QWidgetAction*>(item) != nullptr)
            text = QStringLiteral("(履歴)");
        auto* row = new QListWidgetItem(text, buttonList);
        // Stored as void* and not owned by the row. removeSelectedButton must cast it back to
        // QAction*, the type it was stored from.
        row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(item)));
    }
}

// Changing the index makes the combo's signal refill the button list. A bar that is not among the
// frame's bars leaves the target as it was.
void QxToolBarsCustomizeDialog::setTargetToolBar(QToolBar* bar) {
    const auto bars = barsOf(frame).toolBars();
    const auto found = std::find(bars.begin(), bars.end(), bar);
    if (found != bars.end())
        targetBars->setCurrentIndex(static_cast<int>(found - bars.begin()));
}

// Returns false without touching anything when no command or no target bar is chosen. Otherwise
// addCommand decides, and the list is refilled even when it refuses.
bool QxToolBarsCustomizeDialog::addSelectedCommand() {
    const QListWidgetItem* command = commandList->currentItem();
    const auto bars = barsOf(frame).toolBars();
    const int index = targetBars->currentIndex();
    if (command == nullptr || index < 0 || index >= static_cast<int>(bars.size()))
        return false;
    const bool added = barsOf(frame).addCommand(bars[static_cast<std::size_t>(index)],
                                                command->data(Qt::UserRole).toInt());
    fillButtonList();
    return added;
}

bool QxToolBarsCustomizeDialog::removeSelectedButton() {
    const QListWidgetItem* row = buttonList->currentItem();
    const auto bars = barsOf(frame).toolBars();
    const int index = targetBars->currentIndex();
    if (row == nullptr || index < 0 || index >= static_cast<int>(bars.size()))
        return false;
    auto* button = static_cast<QAction*>(row->data(Qt::UserRole).value<void*>());
    // The action is read from the row before the refill, since fillButtonList clears the list and
    // deletes the row that `row` points to.
    const bool removed = barsOf(frame).removeButton(bars[static_cast<std::size_t>(index)], button);
    fillButtonList();
    return removed;
}

// ---- Menus ------------------------------------------------------------------------

QWidget* QxToolBarsCustomizeDialog::createMenuPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("MenuPage"));
    auto* layout = new QVBoxLayout(page);

    auto* frameMenus = new QGroupBox(QStringLiteral("既定のメニュー"), page);
    frameMenus->setObjectName(QStringLiteral("frameMenus"));
    auto* frameLayout = new QGridLayout(frameMenus);
    auto* showLabel = new QLabel(QStringLiteral("メニューの表示"), frameMenus);
    showLabel->setObjectName(QStringLiteral("showMenusLabel"));
    frameLayout->addWidget(showLabel, 0, 0);
    auto* frameMenu = new QComboBox(frameMenus);
    frameMenu->setObjectName(QStringLiteral("frameMenu"));
    frameMenu->addItem(QStringLiteral("メニュー バー"));
    frameLayout->addWidget(frameMenu, 0, 1);
    auto* resetBar = pageButton(QStringLiteral("リセット(&R)"), "resetMenuBar", frameMenus);
    frameLayout->addWidget(resetBar, 1, 1);
    layout->addWidget(frameMenus);

    auto* otherMenus = new QGroupBox(QStringLiteral("その他メニュー"), page);
    otherMenus->setObjectName(QStringLiteral("otherMenus"));
    auto* otherLayout = new QGridLayout(otherMenus);
    auto* contextMenu = new QComboBox(otherMenus);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    contextMenu->addItem(QStringLiteral("右クリックメニュー"), 173);
    otherLayout->addWidget(contextMenu, 0, 0);
    auto* resetContext = pageButton(QStringLiteral("リセット(&E)"), "resetContextMenu", otherMenus);
    otherLayout->addWidget(resetContext, 0, 1);
    layout->addWidget(otherMenus);
    layout->addStretch();

    connect(resetBar, &QPushButton::clicked, this, [this] { resetMenuBar(); });
    connect(resetContext, &QPushButton::clicked, this, [this] { resetContextMenu(); });
    return page;
}

void QxToolBarsCustomizeDialog::resetMenuBar() {
    // The menus are built from the command registry and are not edited here:
    // the reset only appends the extension menu again.
    if (extensionMenuRebuilder())
        extensionMenuRebuilder()(frame);
}

void QxToolBarsCustomizeDialog::resetContextMenu() {
    // Menu 173 is built from the registry each time it opens: nothing kept.
}

// ---- Options ----------------------------------------------------------------------

QWidget* QxToolBarsCustomizeDialog::createOptionPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("OptionPage"));
    auto* layout = new QVBoxLayout(page);
    auto* tips = new QCheckBox(QStringLiteral("ツール バーにヒントを表示する(&T)"), page);
    tips->setObjectName(QStringLiteral("showToolTips"));
    tips->setChecked(toolBarTipsShown(frame));
    layout->addWidget(tips);
    layout->addStretch();
    // Connected after setChecked, so showing the present state does not call showToolBarTips; from
    // then on each toggle takes effect at once.
    connect(tips, &QCheckBox::toggled, this, [this](bool on) { showToolBarTips(frame, on); });
    return page;
}
