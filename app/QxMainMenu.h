#pragma once
// Where each command of the program appears in the main window: its path in
// the menu bar (top menu, then sub-menus) and the tool bar of its theme.
// Commands not in the table are placed by the frame's fallback rule.

#include <string>
#include <string_view>
#include <vector>

// The tool bars of the main window, in the frame's order.
enum class QxToolBarTheme { none = -1, main = 0, utility, addFigure, cursor3D, mouse, history };

struct QxMenuPlacement {
    int id = 0;
    // Top menu first, then each sub-menu; empty: not in the menu bar.
    std::vector<std::u16string> path;
    QxToolBarTheme bar = QxToolBarTheme::none;
    // A separator goes before the item.
    bool separatorBefore = false;
};

// The top menus of the menu bar, left to right.
const std::vector<std::u16string>& mainMenuTitles();
// Every placed command, in menu order.
const std::vector<QxMenuPlacement>& mainMenuPlacements();
// The metaball add commands' places in "メタボール(&M)" › "追加(&A)".
std::vector<QxMenuPlacement> metaballMenuPlacements();
// The group, deletion and parts commands' places under "編集(&E)".
std::vector<QxMenuPlacement> documentGroupsMenuPlacements();
// The placement of a command; null when the table does not name it.
const QxMenuPlacement* findMenuPlacement(int id);

// The command's string resource: the prompt, with the tool tip after a line
// break when the prompt holds none.
std::u16string commandResourceText(const std::u16string& prompt, const std::u16string& toolTip);
// The status-bar prompt: the resource's first line.
std::u16string commandStatusPrompt(const std::u16string& prompt, const std::u16string& toolTip);
// The short name of a history button: the part after the first line break
// of the resource (the whole text when there is none).
std::u16string commandShortName(const std::u16string& prompt, const std::u16string& toolTip);
// The name the history bar and "直前の操作を実行(…)" give a command: the
// tool-tip half of the resource; for a resource that is only a status-bar
// sentence, or whose tool tip is a sentence ending in "。", the menu text
// without its mnemonic and ellipsis.
std::u16string historyCommandName(const std::u16string& menuText, const std::u16string& prompt,
                                  const std::u16string& toolTip);

// The address a help command may open: the configured one when it is an
// http or https address with a host, otherwise empty (the item is disabled).
std::string helpPageAddress(std::string_view configured);

// Commands the history bar never records.
bool isExcludedFromHistory(int id);

// Command ids of the main window.
namespace QxFrameCommand {
inline constexpr int newDocument = 57600;
inline constexpr int undo = 32832;
inline constexpr int redo = 32833;
inline constexpr int clearEditHistory = 32873;
inline constexpr int saveOptions = 33624;
inline constexpr int copyFigures = 57634;
inline constexpr int pasteFigures = 57637;
inline constexpr int about = 57664;
inline constexpr int exitProgram = 57665;
inline constexpr int help = 33136;
inline constexpr int basics = 33647;
inline constexpr int environment = 33150;
inline constexpr int resetSettings = 33061;
inline constexpr int importSettings = 33722;
inline constexpr int exportSettings = 33720;
inline constexpr int toggleFourViews = 33240;
} // namespace QxFrameCommand
