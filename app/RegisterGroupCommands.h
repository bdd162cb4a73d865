#pragma once
// The group/joint list in pane 3 and the document command of its joint menu
// that exists so far, "属性..." (33227); the menu's pose commands are posted
// to the main window all the same.

class CMy3DViewDoc;
class Qx3DViewFramePane;
class Qx3DViewManager;
class QxCommandRegistry;
class QxSelectGroupDlg;

// Puts the list into the pane and wires it to the view manager as its group
// list; gives the list.
QxSelectGroupDlg* installGroupListPane(Qx3DViewFramePane& pane, Qx3DViewManager& views);

void registerGroupJointCommands(QxCommandRegistry& registry, CMy3DViewDoc& document);
