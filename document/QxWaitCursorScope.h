#pragma once
// The wait cursor of a long command, shown through the document's prompts
// from construction until end() or the end of the scope, on every path out,
// exceptions included. Null prompts (headless runs): nothing.

#include "document/QxDocumentPrompts.h"

class QxWaitCursorScope {
public:
    explicit QxWaitCursorScope(QxDocumentPrompts* prompts) : prompts_(prompts) {
        if (prompts_ != nullptr)
            prompts_->setWaitCursor(true);
    }
    QxWaitCursorScope(const QxWaitCursorScope&) = delete;
    QxWaitCursorScope& operator=(const QxWaitCursorScope&) = delete;
    ~QxWaitCursorScope() { end(); }

    void end() {
        if (prompts_ != nullptr) {
            QxDocumentPrompts* prompts = prompts_;
            prompts_ = nullptr;
            prompts->setWaitCursor(false);
        }
    }

private:
    QxDocumentPrompts* prompts_;
};
