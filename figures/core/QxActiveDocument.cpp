/*
 * Keeps one program-wide pointer to the current document; setting another simply replaces it.
 */
#include "figures/core/QxActiveDocument.h"

namespace {

QxDocumentServices* currentDocument = nullptr;

} // namespace

void setActiveFigureDocument(QxDocumentServices* document) {
    currentDocument = document;
}

QxDocumentServices* activeFigureDocument() {
    return currentDocument;
}
