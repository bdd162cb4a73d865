#pragma once
// Where a file reader reports its progress. The loader thread calls these;
// an implementation that shows a window must hand the values over to the
// user-interface thread itself (the reader never touches a window).

#include <string>

class QxFileProgressSink {
public:
    virtual ~QxFileProgressSink() = default;
    virtual void setText(const std::u16string& text) = 0;
    // 0 … 100.
    virtual void setProgress(int percent) = 0;
};
