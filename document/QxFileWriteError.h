#pragma once
// A file write the file system refused, with the errno that says why, so
// that the failure message can name the cause (a full disk, no permission).

#include "geometry/QxException.h"

#include <exception>
#include <string>

class QxFileWriteError : public QxException<int> {
public:
    // Code 2 and the text of the writer's other open failures.
    explicit QxFileWriteError(int systemError)
        : QxException<int>(u"can't open file", 2), systemError_(systemError) {}
    int systemError() const noexcept { return systemError_; }

private:
    int systemError_;
};

// The errno carried by `error`; 0 for any other exception.
int systemErrorOf(const std::exception& error);
// The sentence that follows a failed save's message: "ディスクの空き容量が足り
// ません。" for a full disk or quota, "書き込みが許可されていません。" for a
// refused permission or a read-only file system; empty for other causes.
std::u16string writeFailureCause(int systemError);
