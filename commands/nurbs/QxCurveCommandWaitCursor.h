#pragma once
// The wait cursor of a long curve or surface command, shown through the
// document's prompts for the scope (none in headless runs without prompts).

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"

class QxCurveCommandWaitCursor {
public:
    explicit QxCurveCommandWaitCursor(CMy3DViewDoc& document) : prompts_(document.prompts()) {
        if (prompts_ != nullptr)
            prompts_->setWaitCursor(true);
    }
    ~QxCurveCommandWaitCursor() {
        if (prompts_ != nullptr)
            prompts_->setWaitCursor(false);
    }
    QxCurveCommandWaitCursor(const QxCurveCommandWaitCursor&) = delete;
    QxCurveCommandWaitCursor& operator=(const QxCurveCommandWaitCursor&) = delete;

private:
    QxDocumentPrompts* prompts_;
};
