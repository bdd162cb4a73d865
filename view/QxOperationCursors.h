#pragma once
// The pictures of the editing operations' own cursors: 154 and 155 (the
// open and the closed hand of the manipulator operations: idle and
// dragging, hot spot in the palm), 459 (cut by a drawn line: a cross whose
// centre is the hot spot, with a knife blade) and 466 (edge swap: an arrow
// whose tip is the hot spot, with two triangles and their swapped
// diagonal) and 167 (the edit light's direction: a sun at the hot spot with
// a ray) and 504 (a material entry dragged from the material list: the
// arrow, hot spot at its tip, carrying a ball) and 3D painting's pen (456),
// colour pick (457, a dropper) and spray (458), hot spots at the nib, the
// dropper's tip and the spray's centre. Made on first use; a null answer
// for other ids.

class QCursor;

const QCursor* operationCursorPicture(int cursorId);
