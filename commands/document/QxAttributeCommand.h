#pragma once
// "属性(&O)..." (33164): the attribute dialogs of the selected figures, one
// per figure type present, in a fixed order; every confirmed change goes
// into one history entry "図形の属性変更" (CMy3DViewDoc::editFigureAttributes).

class CMy3DViewDoc;

void onEditAttributes(CMy3DViewDoc& document);

// What the figure kinds' attribute routines show for a selection of several
// camera paths, joints or lights: the summary in the message list of the
// installed command windows. The light property dialog counts as cancelled
// until the program has one. Installed at start-up, removed at exit.
void installAttributeMessageLists();
void removeAttributeMessageLists();
