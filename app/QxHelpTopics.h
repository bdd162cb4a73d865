#pragma once
// The sections of the program's own help page (app/help/index.html,
// installed as share/doc/kalvenmodeller/help/index.html): the anchors the
// help commands and F1 in a dialog open it at, and the page's menu part,
// written from the menu bar itself so that it names the program's own items.

#include <span>
#include <string>
#include <string_view>
#include <vector>

class QMenuBar;
class QString;

// Anchors of the page's fixed sections.
inline constexpr std::string_view helpContentsAnchor = "contents";
inline constexpr std::string_view helpBasicsAnchor = "basics";
inline constexpr std::string_view helpMenusAnchor = "menus";
inline constexpr std::string_view helpDialogsAnchor = "dialogs";

struct QxDialogHelpTopic {
    // The dialog's window title.
    std::u16string_view title;
    // Its section on the page.
    std::string_view anchor;
};

// The dialogs with a section of their own.
std::span<const QxDialogHelpTopic> dialogHelpTopics();

// The section of the dialog with this title; else its family's section (the
// add-figure dialogs, the figure property dialogs, ...); the dialogs'
// overview for a dialog of neither.
std::string_view dialogHelpAnchor(std::u16string_view title);

// The sections of the dialog families.
std::vector<std::string_view> dialogFamilyHelpAnchors();

// The page's menu part: one section per menu of the bar's own menus (anchor "menu-" and
// its position), each item with its status-bar prompt, sub-menus nested.
QString helpMenuSectionHtml(const QMenuBar& bar);

// The markers around the menu part in the page.
inline constexpr std::string_view helpMenuPartBegin = "<!-- menu part: begin -->";
inline constexpr std::string_view helpMenuPartEnd = "<!-- menu part: end -->";
