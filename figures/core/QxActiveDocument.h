#pragma once
// The document whose figures are drawn, animated and edited now. The document
// sets it when it becomes current; families that reach the document from a
// figure alone (material animation, joint poses) read it here, so none of them
// needs another family for it.

class QxDocumentServices;

void setActiveFigureDocument(QxDocumentServices* document);
// Null before a document is set.
QxDocumentServices* activeFigureDocument();
