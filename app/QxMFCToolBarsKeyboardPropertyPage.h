#pragma once
// The keyboard page of the customisation dialog: assigns shortcut keys to
// the main window's commands, saves them to and loads them from a shortcut
// file, and lists every assignment. Controls carry their ids as object
// names (16601 categories, 16641 commands, 16643 keys, 16644 new key, 16645
// assign, 16646 remove, 16647 reset all, 100 save, 101 load, 102 list).

#include "app/QxFrameCustomization.h"
#include "app/QxShortcutFile.h"
#include "app/QxToolTipListCtrl.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class CMainFrame;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;

// Texts of the page that the platform's own keyboard page supplied.
namespace QxKeyboardPageTexts {
// The new key is not assigned to any command (string 16009).
inline constexpr char16_t notAssigned[] = u"（未割り当て）";
// The name of the frame's own key table (string 16114).
inline constexpr char16_t frameTable[] = u"既定";
// The question of "reset all" (string 16115).
inline constexpr char16_t resetAllQuestion[] =
    u"すべてのショートカット キーを既定の状態に戻します。よろしいですか？";
// A shortcut file that could not be written.
inline constexpr char16_t writeFailed[] =
    u"ショートカット ファイルを保存できませんでした。保存先を確認して下さい。";
} // namespace QxKeyboardPageTexts

// The questions and choices the page puts to the user (tests script them).
struct QxKeyboardPagePrompts {
    // A shortcut file to save to or load from, starting in `folder`; empty
    // when cancelled.
    std::function<QString(bool forSave, const QString& folder)> chooseFile;
    std::function<bool(const QString& question)> askYesNo;
    std::function<void(const QString& message)> showMessage;
    // The index chosen in the list dialog, or -1.
    std::function<int(class QxMFCToolBarsKeyboardPropertyPage& page)> chooseFromList;
};
// The real dialogs.
QxKeyboardPagePrompts defaultKeyboardPagePrompts();

class QxMFCToolBarsKeyboardPropertyPage : public QWidget {
    Q_OBJECT
public:
    QxMFCToolBarsKeyboardPropertyPage(CMainFrame& frame, QWidget* parent = nullptr);

    QxKeyboardPagePrompts prompts = defaultKeyboardPagePrompts();

    // The working copy of the frame's table.
    const std::vector<QxShortcutAssignment>& accelerators() const { return table; }
    const std::vector<QxCustomizeCategory>& categories() const { return categoryList; }
    QxShortcutCategories categoryCommands() const;
    // Whether the dialog names the command.
    bool hasCommandName(int id) const;
    // The name the dialog gives the command; empty when it gives none.
    QString commandName(int id) const;
    int selectedCommand() const { return selectedId; }

    // Loads the frame's table into the working copy.
    void loadTable();
    void selectCategory(int index);
    void selectCommand(int id);
    // The key the next assign gives (what 16644 holds).
    void setNewKey(const QKeySequence& key);
    void assignKey();
    void removeSelectedKey();
    void resetAll();
    void saveToFile();
    void loadFromFile();
    void showList();
    // Selects the category, the command and the very entry of the table.
    void showEntry(int index);

    // The folder of the last shortcut file chosen (the next dialog opens
    // there).
    static QString lastFolder();

private:
    void fillCommands();
    void fillKeys();
    void updateNewKeyState();
    void applyTable();

    CMainFrame& frame;
    std::vector<QxCustomizeCategory> categoryList;
    std::vector<QxShortcutAssignment> table;
    int selectedId = 0;
    int selectedKeyIndex = -1;
    QKeySequence newKey;
    QComboBox* categoryCombo = nullptr;
    QListWidget* commandList = nullptr;
    QListWidget* keyList = nullptr;
    QKeySequenceEdit* keyEdit = nullptr;
    QPushButton* assignButton = nullptr;
    QPushButton* removeButton = nullptr;
    QLabel* description = nullptr;
    QLabel* assignedLabel = nullptr;
    QLabel* assignedTo = nullptr;
};

// The list of every assignment, in the save order with the last first.
class QxMFCToolBarsKeyboardPropertyPage_List : public QDialog {
    Q_OBJECT
public:
    explicit QxMFCToolBarsKeyboardPropertyPage_List(QxMFCToolBarsKeyboardPropertyPage& page,
                                                    QWidget* parent = nullptr);
    // The chosen entry's index in the page's table, or -1.
    int chosenIndex() const { return chosen; }
    QxToolTipListCtrl* list() const { return rows; }

private:
    void updateChoice();

    QxToolTipListCtrl* rows = nullptr;
    QPushButton* selectButton = nullptr;
    int chosen = -1;
};
