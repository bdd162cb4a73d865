#pragma once
// After a successful read, the images the reader could not load are listed
// in dialog 749 "画像の読み取りエラー" on the user-interface thread. The
// reader collects the names (only when its messages are reported) on the
// loader thread and leaves them in the read's reader data; its row's
// finishing step shows them. app/ installs the dialog at start-up.

#include "exchange/options/QxExchangeOptionForms.h"

#include <functional>
#include <string>
#include <vector>

struct QxReadFinishContext;

// What a reader leaves in QxFileReadContext::readerData.
struct QxReadImageErrors {
    std::vector<std::u16string> names;
};

// Runs dialog 749 modally over the names.
using QxReadErrorImageNamesDialog = std::function<void(const QxReadErrorImageNamesForm&)>;
void setReadErrorImageNamesDialog(QxReadErrorImageNamesDialog dialog);

// Shows the dialog when `names` is not empty and a dialog is installed.
void showReadErrorImageNames(const std::vector<std::u16string>& names);

// A row's finishing step: shows the names of the QxReadImageErrors in the
// reader data, if any.
void finishReadImageErrors(QxReadFinishContext& context);
