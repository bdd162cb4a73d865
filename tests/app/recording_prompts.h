#pragma once
// The program's real prompts (progress dialogs, file choosers), with the
// messages recorded instead of shown.

#include "app/QxQtDocumentPrompts.h"

#include <string>
#include <vector>

class RecordingPrompts : public QxQtDocumentPrompts {
public:
    void showError(const std::u16string& text) override { errors.push_back(text); }
    void showMessage(const std::u16string& text) override { messages.push_back(text); }
    std::vector<std::u16string> errors;
    std::vector<std::u16string> messages;
};
