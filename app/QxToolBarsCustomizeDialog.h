#pragma once
// The customisation dialog (command 135): a modeless window with the pages
// "ツール バー" (show, hide, new, rename, delete and reset bars), "コマンド"
// (put commands on a bar or take them off), "キーボード" (shortcut keys),
// "メニュー" (reset the menu bar and the context menu) and "オプション".

#include <QDialog>
#include <QString>

#include <functional>

class CMainFrame;
class QComboBox;
class QListWidget;
class QCheckBox;
class QTabWidget;
class QToolBar;
class QxMFCToolBarsKeyboardPropertyPage;

class QxToolBarsCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit QxToolBarsCustomizeDialog(CMainFrame& frame);

    QTabWidget* pages() const { return tabs; }
    QxMFCToolBarsKeyboardPropertyPage* keyboardPage() const { return keyboard; }

    // The name of a new or renamed bar (tests script it); empty cancels.
    std::function<QString(const QString& current)> askBarName;

    // ---- the tool-bar page ----
    void refreshToolBarList();
    QToolBar* selectedToolBar() const;
    void selectToolBar(QToolBar* bar);
    void newToolBar();
    void renameToolBar();
    void deleteToolBar();
    void resetToolBar();

    // ---- the command page ----
    // Puts the selected command on the target bar; false when it may not go
    // there.
    bool addSelectedCommand();
    // Takes the selected button off the target bar; false for the history
    // combo.
    bool removeSelectedButton();
    void setTargetToolBar(QToolBar* bar);

    // ---- the menu page ----
    void resetMenuBar();
    void resetContextMenu();

private:
    QWidget* createToolBarPage();
    QWidget* createCommandPage();
    QWidget* createMenuPage();
    QWidget* createOptionPage();
    void fillCommandList();
    void fillButtonList();

    CMainFrame& frame;
    QTabWidget* tabs = nullptr;
    QxMFCToolBarsKeyboardPropertyPage* keyboard = nullptr;
    QListWidget* barList = nullptr;
    QComboBox* commandCategories = nullptr;
    QListWidget* commandList = nullptr;
    QComboBox* targetBars = nullptr;
    QListWidget* buttonList = nullptr;
};

// Called when the menu bar is reset: the extension menu is appended again
// (its owner installs it; empty until then).
std::function<void(CMainFrame& frame)>& extensionMenuRebuilder();
