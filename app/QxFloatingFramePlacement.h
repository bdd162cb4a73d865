#pragma once
// Where a floating pane's frame goes when new content arrives: its top-left
// corner at the content's, grown so that the pane's client area gets the
// content's size, and shifted back so that it ends on the screen.

struct QxFrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; } // exclusive
    int bottom() const { return top + height; }
    bool operator==(const QxFrameRect&) const = default;
};

// `content`: the content's screen rectangle; `frame`: the frame window's;
// `clientWidth`, `clientHeight`: the pane's client size now; `screen`: the
// screen that holds the frame. The top-left corner is first kept off the
// screen's left and top edges, then the right and bottom edges are pulled
// back onto the screen (a frame larger than the screen ends on its right and
// bottom edges).
QxFrameRect fitFloatingFrame(const QxFrameRect& content, const QxFrameRect& frame, int clientWidth,
                             int clientHeight, const QxFrameRect& screen);
