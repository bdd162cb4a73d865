#pragma once
// Records the messages dialogs show while it lives, instead of message boxes.

#include "view/QxDialogMessage.h"

#include <QString>

#include <vector>

class MessageLog {
public:
    MessageLog() {
        previous_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { texts.push_back(text); });
    }
    ~MessageLog() { setDialogMessageHandler(previous_); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<QString> texts;

private:
    QxDialogMessageHandler previous_;
};
