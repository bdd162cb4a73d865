#pragma once
// The pictures of the selection operations' cursors: 149 (figure
// selection: a small square at the hot spot (5, 15) with a pointing hand
// to its right) and 399 (part selection: the same with a small triangle
// below the hand). Made on first use; a null answer for other ids.

class QCursor;

const QCursor* selectionCursorPicture(int cursorId);
