/*
 * Edits a working copy of the main window's shortcut table; each assignment, removal, reset or
 * load reaches the frame and the profile at once. Selection runs one way: the category fills the
 * command list, the command sets selectedId and fills the key list, and the key row sets
 * selectedKeyIndex. Command items carry command ids and key items carry indexes into the table, so
 * fillKeys has to run after every change of the table. The list dialog hands back such a table
 * index too, and showEntry walks the same path to select it.
 */
#include "app/QxMFCToolBarsKeyboardPropertyPage.h"

#include "app/CMainFrame.h"
#include "app/QxFrameShortcuts.h"
#include "app/QxProfile.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Width of the list dialog's command column, and also the least width of its key column.
constexpr int commandColumnWidth = 120;

// One folder for the whole process, shared by saving and loading and by successive pages; it is
// not written to the profile here.
QString& rememberedFolder() {
    static QString folder;
    return folder;
}

QString text(const char16_t* value) {
    return QString::fromUtf16(value);
}

QPushButton* makeButton(const QString& caption, const char* id, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(id));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then click one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Each prompt is a replaceable function. The page treats an unset one as a cancelled choice or a
// "no", and skips an unset message.
QxKeyboardPagePrompts defaultKeyboardPagePrompts() {
    QxKeyboardPagePrompts prompts;
    prompts.chooseFile = [](bool forSave, const QString& folder) {
        QFileDialog dialog(nullptr, QString(), folder,
                           QStringLiteral("ショートカットファイル(*.xml)"));
        // Completes a typed name without a suffix: "keys" becomes "keys.xml".
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        dialog.setAcceptMode(forSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(forSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };
    prompts.askYesNo = [](const QString& question) {
        return QMessageBox::question(nullptr, QStringLiteral("KalvenModeller"), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    prompts.showMessage = [](const QString& message) {
        QMessageBox::warning(nullptr, QStringLiteral("KalvenModeller"), message);
    };
    // The page is both the source of the rows and the dialog's parent. The dialog is modal, so the
    // table keeps its indexes while the list is open.
    prompts.chooseFromList = [](QxMFCToolBarsKeyboardPropertyPage& page) {
        QxMFCToolBarsKeyboardPropertyPage_List list(page, &page);
        list.exec();
        return list.chosenIndex();
    };
    return prompts;
}

QxMFCToolBarsKeyboardPropertyPage::QxMFCToolBarsKeyboardPropertyPage(CMainFrame& owner,
                                                                     QWidget* parent)
    : QWidget(parent), frame(owner), categoryList(customizeCategories(owner)) {
    setObjectName(QStringLiteral("KeyboardPage"));
    auto* layout = new QGridLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("分類(&G):"), this), 0, 0);
    categoryCombo = new QComboBox(this);
    categoryCombo->setObjectName(QStringLiteral("16601"));
    for (const QxCustomizeCategory& category : categoryList)
        categoryCombo->addItem(category.name);
    layout->addWidget(categoryCombo, 1, 0);

    layout->addWidget(new QLabel(QStringLiteral("コマンド(&D):"), this), 2, 0);
    commandList = new QListWidget(this);
    commandList->setObjectName(QStringLiteral("16641"));
    layout->addWidget(commandList, 3, 0, 5, 1);

    auto* currentLabel = new QLabel(QStringLiteral("現在のショートカット キー(&U):"), this);
    currentLabel->setObjectName(QStringLiteral("currentKeysLabel"));
    layout->addWidget(currentLabel, 0, 1);
    keyList = new QListWidget(this);
    keyList->setObjectName(QStringLiteral("16643"));
    currentLabel->setBuddy(keyList);
    layout->addWidget(keyList, 1, 1, 3, 1);

    layout->addWidget(new QLabel(QStringLiteral("新しいショートカット キー(&N):"), this), 4, 1);
    keyEdit = new QKeySequenceEdit(this);
    keyEdit->setObjectName(QStringLiteral("16644"));
    layout->addWidget(keyEdit, 5, 1);
    assignedLabel = new QLabel(QStringLiteral("現在の割り当て:"), this);
    assignedLabel->setObjectName(QStringLiteral("16528"));
    layout->addWidget(assignedLabel, 6, 1);
    assignedTo = new QLabel(this);
    assignedTo->setObjectName(QStringLiteral("16527"));
    layout->addWidget(assignedTo, 7, 1);

    layout->addWidget(new QLabel(QStringLiteral("説明:"), this), 8, 0);
    description = new QLabel(this);
    description->setObjectName(QStringLiteral("16514"));
    description->setWordWrap(true);
    layout->addWidget(description, 9, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    assignButton = makeButton(QStringLiteral("割り当て(&A)"), "16645", this);
    removeButton = makeButton(QStringLiteral("削除(&R)"), "16646", this);
    auto* resetButton = makeButton(QStringLiteral("すべてリセット(&S)"), "16647", this);
    auto* saveButton = makeButton(QStringLiteral("保存..."), "100", this);
    auto* loadButton = makeButton(QStringLiteral("読み込み..."), "101", this);
    auto* listButton = makeButton(QStringLiteral("一覧..."), "102", this);
    for (QPushButton* button : {assignButton, removeButton, resetButton})
        buttons->addWidget(button);
    buttons->addSpacing(10);
    for (QPushButton* button : {saveButton, loadButton, listButton})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 2, 7, 1);

    // Connected only now because adding the first category already changes the combo box's current
    // index. An earlier connection would run selectCategory while the command list did not exist
    // yet.
    connect(categoryCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { selectCategory(index); });
    connect(commandList, &QListWidget::currentRowChanged, this, [this](int row) {
        const QListWidgetItem* item = row >= 0 ? commandList->item(row) : nullptr;
        // Id 0 stands for "no command" throughout the page.
        selectedId = item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
        fillKeys();
    });
    connect(keyList, &QListWidget::currentRowChanged, this, [this](int row) {
        const QListWidgetItem* item = row >= 0 ? keyList->item(row) : nullptr;
        // The stored value is the entry's index in the whole table, not the row: a command's
        // second key may be table entry 9.
        selectedKeyIndex = item != nullptr ? item->data(Qt::UserRole).toInt() : -1;
        removeButton->setEnabled(selectedKeyIndex >= 0);
    });
    connect(keyEdit, &QKeySequenceEdit::keySequenceChanged, this,
            [this](const QKeySequence& key) {
                // One key combination per shortcut.
                const QKeySequence first = key.isEmpty() ? QKeySequence() : QKeySequence(key[0]);
                // "Ctrl+K, Ctrl+C" is cut to "Ctrl+K". Writing it back calls this handler again,
                // this time with a single combination, so it does not recurse further.
                if (first != key)
                    keyEdit->setKeySequence(first);
                newKey = first;
                updateNewKeyState();
            });
    connect(assignButton, &QPushButton::clicked, this, [this] { assignKey(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSelectedKey(); });
    connect(resetButton, &QPushButton::clicked, this, [this] { resetAll(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveToFile(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { loadFromFile(); });
    connect(listButton, &QPushButton::clicked, this, [this] { showList(); });

    loadTable();
    // The combo box already stands at 0 if there are any categories, so this goes straight to
    // filling the commands.
    selectCategory(0);
}

// Keeps the order of categoryList; the save order and the loading of a file both work from this
// list.
QxShortcutCategories QxMFCToolBarsKeyboardPropertyPage::categoryCommands() const {
    QxShortcutCategories commands;
    for (const QxCustomizeCategory& category : categoryList)
        commands.push_back(category.commands);
    return commands;
}

bool QxMFCToolBarsKeyboardPropertyPage::hasCommandName(int id) const {
    return !commandName(id).isEmpty();
}

QString QxMFCToolBarsKeyboardPropertyPage::commandName(int id) const {
    return customizeCommandName(frame, id);
}

QString QxMFCToolBarsKeyboardPropertyPage::lastFolder() {
    return rememberedFolder();
}

// Replaces the working copy with what the frame holds now. The key rows are rebuilt because their
// indexes referred to the former table.
void QxMFCToolBarsKeyboardPropertyPage::loadTable() {
    table = frameShortcuts(frame);
    fillKeys();
}

void QxMFCToolBarsKeyboardPropertyPage::selectCategory(int index) {
    // Also catches the -1 a combo box reports when it has no current item.
    if (index < 0 || index >= static_cast<int>(categoryList.size()))
        return;
    if (categoryCombo->currentIndex() != index) {
        // The change signal calls this method with the same index, and that inner call fills the
        // commands; returning afterwards keeps them from being filled twice.
        categoryCombo->setCurrentIndex(index); // comes back here
        return;
    }
    fillCommands();
}

void QxMFCToolBarsKeyboardPropertyPage::fillCommands() {
    const int index = categoryCombo->currentIndex();
    // Clearing the list and setting the row would each signal a row change and refill the keys.
    // The signals stay blocked, and selectedId is set by hand below, followed by a single
    // fillKeys.
    const QSignalBlocker blocker(commandList);
    commandList->clear();
    if (index >= 0 && index < static_cast<int>(categoryList.size())) {
        for (int id : categoryList[static_cast<std::size_t>(index)].commands) {
            // 0 is the page's mark for no selection, so it could not be told apart as a command.
            if (id == 0 || id == -1)
                continue;
            auto* item = new QListWidgetItem(customizeCommandName(frame, id), commandList);
            item->setData(Qt::UserRole, id);
        }
    }
    // fillKeys enables the edit again if a command ends up selected.
    keyEdit->setEnabled(false);
    commandList->setCurrentRow(commandList->count() > 0 ? 0 : -1);
    const QListWidgetItem* first = commandList->currentItem();
    selectedId = first != nullptr ? first->data(Qt::UserRole).toInt() : 0;
    fillKeys();
}

// Searches only the category now shown, so the caller selects the category first. An id not found
// leaves the selection as it is. The row signal is not blocked here: it updates selectedId and the
// keys.
void QxMFCToolBarsKeyboardPropertyPage::selectCommand(int id) {
    for (int row = 0; row < commandList->count(); ++row) {
        if (commandList->item(row)->data(Qt::UserRole).toInt() == id) {
            commandList->setCurrentRow(row);
            return;
        }
    }
}

void QxMFCToolBarsKeyboardPropertyPage::fillKeys() {
    // With the signals blocked, the reset of selectedKeyIndex and the remove button is done by
    // hand below.
    const QSignalBlocker blocker(keyList);
    keyList->clear();
    description->clear();
    selectedKeyIndex = -1;
    removeButton->setEnabled(false);
    keyEdit->setEnabled(selectedId != 0);
    if (selectedId == 0)
        return;
    // A command without an action in the frame keeps the empty description.
    if (const QAction* item = frame.action(selectedId))
        description->setText(item->statusTip());
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].command != selectedId)
            continue;
        auto* item = new QListWidgetItem(shortcutDisplayText(table[i].key), keyList);
        // If entries 0 and 3 belong to the command, rows 0 and 1 carry 0 and 3, and removing the
        // second row erases table entry 3.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    updateNewKeyState();
}

void QxMFCToolBarsKeyboardPropertyPage::setNewKey(const QKeySequence& key) {
    keyEdit->setKeySequence(key);
    // Set here as well because the edit signals only a change: setting the key it already holds
    // would not reach the handler. The cut to one combination is the same as the handler's.
    newKey = key.isEmpty() ? QKeySequence() : QKeySequence(key[0]);
    updateNewKeyState();
}

// Shows which command owns the new key. With no key the label is hidden and assigning is off; with
// a key it names the owner or says that there is none.
void QxMFCToolBarsKeyboardPropertyPage::updateNewKeyState() {
    assignedTo->clear();
    assignedLabel->hide();
    assignButton->setEnabled(false);
    if (newKey.isEmpty())
        return;
    const QKeySequence wanted = newKey;
    QString owner = text(QxKeyboardPageTexts::notAssigned);
    for (const QxShortcutAssignment& entry : table) {
        // Compared as key sequences, not as stored text. The first match is enough, since
        // assignKey keeps a key from having two entries.
        if (shortcutSequence(entry.key) == wanted) {
            owner = customizeCommandName(frame, entry.command);
            // The key is taken, but by a command without a name; the placeholder keeps it from
            // looking unassigned.
            if (owner.isEmpty())
                owner = QStringLiteral("????");
            break;
        }
    }
    assignedTo->setText(owner);
    // A key that belongs to another command may still be assigned; assignKey then moves it.
    assignButton->setEnabled(selectedId != 0);
    assignedLabel->show();
}

// Changes the running window first and then stores the table, so there is no pending state for the
// dialog to confirm or cancel.
void QxMFCToolBarsKeyboardPropertyPage::applyTable() {
    applyFrameShortcuts(frame, table);
    saveFrameShortcuts(*openProfile(), table);
}

void QxMFCToolBarsKeyboardPropertyPage::assignKey() {
    if (selectedId == 0 || newKey.isEmpty())
        return;
    // The portable text does not depend on the interface language, unlike the text shown in the
    // lists.
    const std::string key = newKey.toString(QKeySequence::PortableText).toStdString();
    // Takes the key from whichever command has it, so it ends with one owner. Moving Ctrl+S from
    // command 5 to 7 erases one entry and adds one; giving it again to 7 makes no duplicate.
    std::erase_if(table, [&](const QxShortcutAssignment& entry) {
        return shortcutSequence(entry.key) == newKey;
    });
    table.push_back({selectedId, key});
    applyTable();
    keyEdit->clear();
    newKey = QKeySequence();
    // Erasing may have shifted the table, so the indexes in the key rows must be renewed.
    fillKeys();
    commandList->setFocus();
}

void QxMFCToolBarsKeyboardPropertyPage::removeSelectedKey() {
    // fillKeys sets the index back to -1, so a second call without a new selection removes
    // nothing.
    if (selectedKeyIndex < 0 || selectedKeyIndex >= static_cast<int>(table.size()))
        return;
    table.erase(table.begin() + selectedKeyIndex);
    applyTable();
    fillKeys();
    commandList->setFocus();
}

void QxMFCToolBarsKeyboardPropertyPage::resetAll() {
    // Without a question function the answer counts as "no", and nothing is reset.
    if (!prompts.askYesNo || !prompts.askYesNo(text(QxKeyboardPageTexts::resetAllQuestion)))
        return;
    table = defaultFrameShortcuts(frame);
    // applyTable is not used here because it would store the defaults as the user's own table; the
    // stored table is removed instead.
    applyFrameShortcuts(frame, table);
    removeFrameShortcuts(*openProfile());
    keyEdit->clear();
    newKey = QKeySequence();
    // Reads the table back from the frame, so the page shows what is in force there.
    loadTable();
}

void QxMFCToolBarsKeyboardPropertyPage::saveToFile() {
    const QString path = prompts.chooseFile ? prompts.chooseFile(true, rememberedFolder()) : QString();
    if (path.isEmpty())
        return;
    // Remembered as soon as a file is chosen, whether or not the writing then succeeds.
    rememberedFolder() = QFileInfo(path).absolutePath();
    // The order applies to the file only; the working table keeps its own, so the indexes in the
    // key rows stay valid.
    std::vector<QxShortcutAssignment> ordered;
    for (std::size_t index :
         shortcutSaveOrder(table, categoryCommands(), [this](int id) { return hasCommandName(id); }))
        ordered.push_back(table[index]);
    if (!writeShortcutFile(QDir::toNativeSeparators(path).toStdString(), ordered) &&
        prompts.showMessage)
        prompts.showMessage(text(QxKeyboardPageTexts::writeFailed));
}

void QxMFCToolBarsKeyboardPropertyPage::loadFromFile() {
    const QString path = prompts.chooseFile ? prompts.chooseFile(false, rememberedFolder()) : QString();
    if (path.isEmpty())
        return;
    rememberedFolder() = QFileInfo(path).absolutePath();
    const auto pairs = readShortcutFile(path.toStdString());
    // A file that cannot be read leaves the table, the frame and the profile as they were.
    if (!pairs)
        return;
    // The file replaces the whole table rather than being merged into it: earlier assignments that
    // it lacks are gone after applyTable.
    table = shortcutsFromPairs(*pairs, categoryCommands(), resolveShortcutKey);
    applyTable();
    keyEdit->clear();
    newKey = QKeySequence();
    fillKeys();
    commandList->setFocus();
}

void QxMFCToolBarsKeyboardPropertyPage::showList() {
    const int index = prompts.chooseFromList ? prompts.chooseFromList(*this) : -1;
    // The -1 of a closed list needs no test here, since showEntry ignores indexes outside the
    // table.
    showEntry(index);
}

// The order matters: the category fills the command list, the command fills the key list, and only
// then can the entry's row be found. A command in several categories is shown in the first; one in
// none of them leaves the category unchanged.
void QxMFCToolBarsKeyboardPropertyPage::showEntry(int index) {
    if (index < 0 || index >= static_cast<int>(table.size()))
        return;
    const int command = table[static_cast<std::size_t>(index)].command;
    if (!hasCommandName(command))
        return;
    for (std::size_t c = 0; c < categoryList.size(); ++c) {
        const std::vector<int>& ids = categoryList[c].commands;
        if (std::find(ids.begin(), ids.end(), command) != ids.end()) {
            selectCategory(static_cast<int>(c));
            break;
        }
    }
    selectCommand(command);
    // Matches the table index rather than the key text, so if the command was not selected above,
    // no other command's key is taken for it.
    for (int row = 0; row < keyList->count(); ++row)
        if (keyList->item(row)->data(Qt::UserRole).toInt() == index)
            keyList->setCurrentRow(row);
}

// ---- The list of assignments ---------------------------------------------------------

QxMFCToolBarsKeyboardPropertyPage_List::QxMFCToolBarsKeyboardPropertyPage_List(
    QxMFCToolBarsKeyboardPropertyPage& page, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("ショートカット　キー一覧"));
    auto* layout = new QVBoxLayout(this);
    rows = new QxToolTipListCtrl(this);
    rows->setObjectName(QStringLiteral("2200"));
    rows->setHeaderLabels({QStringLiteral("コマンド"), QStringLiteral("キー")});
    rows->setMinimumSize(320, 240);
    layout->addWidget(rows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    selectButton = makeButton(QStringLiteral("選択"), "1", this);
    auto* closeButton = makeButton(QStringLiteral("閉じる"), "2", this);
    buttons->addWidget(selectButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    // A viewport of 400 with a scroll bar of 16 leaves 400 - 16 - 120 = 264 for the keys. One of
    // 230 would leave 94, which is raised to 120 below.
    const int keyWidth = rows->viewport()->width() -
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent) - commandColumnWidth;
    rows->header()->resizeSection(0, commandColumnWidth);
    rows->header()->resizeSection(1, std::max(keyWidth, commandColumnWidth));
    // The save order, the last entry in the first row.
    const std::vector<QxShortcutAssignment>& table = page.accelerators();
    for (std::size_t index : shortcutSaveOrder(table, page.categoryCommands(), [&page](int id) {
             return page.hasCommandName(id);
         })) {
        const QxShortcutAssignment& entry = table[index];
        const QString name = page.commandName(entry.command);
        // Entries whose command has no name get no row; showEntry refuses them as well.
        if (name.isEmpty())
            continue;
        auto* row = new QTreeWidgetItem({name, shortcutDisplayText(entry.key)});
        // The table index is kept with the row because the row order differs from the table's.
        row->setData(0, Qt::UserRole, static_cast<int>(index));
        // Inserting at the top reverses the order: indexes delivered as 2, 0, 1 end up as rows 1,
        // 0, 2.
        rows->insertTopLevelItem(0, row);
    }
    selectButton->setEnabled(false);
    connect(rows, &QTreeWidget::itemSelectionChanged, this, [this] { updateChoice(); });
    connect(rows, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Brings the choice up to date before the dialog closes, as chosenIndex is read right
        // after that.
        updateChoice();
        accept();
    });
    connect(selectButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void QxMFCToolBarsKeyboardPropertyPage_List::updateChoice() {
    // Reset first, so clearing the selection disables the select button again. The loop ends at
    // the first selected row.
    chosen = -1;
    for (int row = 0; row < rows->topLevelItemCount() && chosen < 0; ++row)
        if (rows->topLevelItem(row)->isSelected())
            chosen = rows->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    selectButton->setEnabled(chosen >= 0);
}
