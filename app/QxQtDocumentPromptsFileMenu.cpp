// The program's side of the File menu's prompts.

#include "app/QxQtDocumentPrompts.h"

void QxQtDocumentPrompts::addRecentFile(const std::string& path) {
    (void)path;
}

void QxQtDocumentPrompts::documentPathChanged() {}

void QxQtDocumentPrompts::setWaitCursor(bool on) {
    (void)on;
}

bool QxQtDocumentPrompts::startNewProcess(const std::vector<std::string>& paths) {
    (void)paths;
    return false;
}
