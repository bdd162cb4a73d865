/*
 * Shows the given refusal text through the document's prompts; without prompts the refusal passes
 * silently.
 */
#include "operations/QxOperationStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"

void tellOperationRefusal(QxViewManagerServices& views, const char16_t* refusal) {
    if (QxDocumentPrompts* prompts = views.document()->prompts())
        prompts->showMessage(refusal);
}
