#pragma once
// What the customisation dialog changes on the main window: the tool bars
// (the six of the frame and up to ten of the user's own), their buttons, and
// the categories of commands the dialog offers. Bar contents are kept in the
// profile ("Customization" section) and restored when the frame is built.

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class CMainFrame;
class QAction;
class QSettings;
class QToolBar;

inline constexpr int customizeCommandId = 135;
inline constexpr int historyComboCommandId = 33587;
inline constexpr int maxUserToolBars = 10;
inline constexpr int firstUserToolBarId = 59432;

// A category of the dialog's command lists: its name and command ids.
struct QxCustomizeCategory {
    QString name;
    std::vector<int> commands;
};
// The top menus of the menu bar, each with the commands of its items (sub-
// menus included, in menu order), then the all-commands category with every
// command that has an action, in registration order. The history combo is
// in none: it cannot be put on a bar by the user.
std::vector<QxCustomizeCategory> customizeCategories(CMainFrame& frame);
QString allCommandsCategoryName();
// The name the dialog gives a command (its menu text without mnemonic and
// ellipsis); empty for unknown commands.
QString customizeCommandName(CMainFrame& frame, int id);

// Called after the main bar is reset: puts a fresh history combo on it. The
// history list's owner installs it; while none is installed the reset keeps
// the combo the bar had.
std::function<void(CMainFrame& frame, QToolBar& mainBar)>& historyComboRecreator();

// The frame's bars as the dialog edits them (a child object of the frame).
class QxFrameToolBars : public QObject {
    Q_OBJECT
public:
    // The frame's instance; null before installFrameCustomization.
    static QxFrameToolBars* of(CMainFrame& frame);

    // The frame's six bars, then the user's bars in creation order.
    std::vector<QToolBar*> toolBars() const;
    std::vector<QToolBar*> userToolBars() const { return userBars; }
    bool isUserToolBar(const QToolBar* bar) const;
    // A new user bar with the customise button; null when ten exist.
    QToolBar* createUserToolBar(const QString& name);
    void renameUserToolBar(QToolBar* bar, const QString& name);
    void deleteUserToolBar(QToolBar* bar);
    // The bar's first contents again (a user bar: just the customise button).
    void resetToolBar(QToolBar* bar);
    // Appends a button for the command; false for the history combo and for
    // commands without an action.
    bool addCommand(QToolBar* bar, int id);
    // Removes a button; false for the history combo, which stays.
    bool removeButton(QToolBar* bar, QAction* button);
    // The command ids of the bar's items (0 for a separator).
    std::vector<int> contents(const QToolBar* bar) const;

    // Writes every bar's contents and the user bars to the profile.
    void save(QSettings& profile) const;
    void save() const;
    // Restores what the profile holds; commands no longer registered are
    // skipped.
    void load(const QSettings& profile);

private:
    friend void installFrameCustomization(CMainFrame& frame);
    explicit QxFrameToolBars(CMainFrame& frame);
    QAction* makeButton(int id);
    void setContents(QToolBar* bar, const std::vector<int>& ids);
    QToolBar* addUserToolBar(int barId, const QString& name);

    CMainFrame& frame;
    std::vector<QToolBar*> userBars;
    std::map<const QToolBar*, std::vector<QAction*>> defaults;
};

// Registers command 135 "メニューとツールバーのカスタマイズ..." (before the
// frame builds its actions).
void registerCustomizeCommand(CMainFrame& frame);
// Gives the main bar its customise button, remembers the bars' first
// contents and restores the profile's bars and shortcuts (after the frame
// built its actions).
void installFrameCustomization(CMainFrame& frame);
// Whether the frame's bars show tool tips (the options page; kept in the
// profile).
bool toolBarTipsShown(CMainFrame& frame);
void showToolBarTips(CMainFrame& frame, bool shown);
// Opens the modeless customisation dialog, or raises the open one.
void openCustomizeDialog(CMainFrame& frame);
