#pragma once
// The OK (control 1, default) and "ｷｬﾝｾﾙ" (control 2) buttons of a modal
// dialog, wired to its accept and reject.

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* makeOkCancelButtons(QDialog* dialog);
