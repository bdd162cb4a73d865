#pragma once
// The material editor "材質設定" and the material list "材質一覧" in their
// frame panes, and the material chooser every "材質..." button opens.

class Qx3DViewFramePane;
class Qx3DViewManager;

void installMaterialPanes(Qx3DViewFramePane& editorPane, Qx3DViewFramePane& listPane, Qx3DViewManager& views);
