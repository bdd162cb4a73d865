/*
 * Carries the two paste choices from one opening of the dialog to the next in process-wide
 * atomics. The constructor loads them into the public members and the panel, and done() takes them
 * back from the panel.
 */
#include "app/dialogs/QxPasteOptionDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/dialogs/QxCursorPlacementPanel.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace {

// Process-wide, never stored in the settings file.
std::atomic<int> savedPlacement{0};
std::atomic<int> savedFitting{0};

} // namespace

int QxPasteOptionDlg::rememberedPlacement() {
    return savedPlacement.load();
}

int QxPasteOptionDlg::rememberedFitting() {
    return savedFitting.load();
}

// An out-of-range value becomes 0, not the nearest valid one: placement 2 and fitting 3 are both
// stored as 0.
void QxPasteOptionDlg::setRemembered(int placement, int fitting) {
    savedPlacement = placement == 1 ? 1 : 0;
    savedFitting = (fitting >= 0 && fitting <= 2) ? fitting : 0;
}

QxPasteOptionDlg::QxPasteOptionDlg(QWidget* parent)
    : QDialog(parent), placement(savedPlacement.load()), fitting(savedFitting.load()) {
    setWindowTitle(QStringLiteral("図形の貼り付け"));

    choices_ = new QxCursorPlacementPanel(QStringLiteral("図形の位置を変更しない"), placement,
                                          fitting, this);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choices_);
    layout->addWidget(buttons);
}

QxPasteOptionDlg::~QxPasteOptionDlg() = default;

// QDialog's accept() and reject() both end here. The members are filled before the base call
// because that emits the finishing signals, whose receivers may read them.
void QxPasteOptionDlg::done(int result) {
    placement = choices_->where();
    fitting = choices_->how();
    setRemembered(placement, fitting);
    QDialog::done(result);
}
