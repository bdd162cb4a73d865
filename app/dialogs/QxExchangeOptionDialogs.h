#pragma once
// Start-up wiring of the exchange formats' dialogs.

class QWidget;

// Registers the open dialog's option dialogs of types 3 … 9 and installs
// dialog 749 for the readers' finishing steps; `parent` is the dialogs'
// parent when the caller names none.
void installExchangeOptionDialogs(QWidget* parent);
// Unbinds them again.
void removeExchangeOptionDialogs();
