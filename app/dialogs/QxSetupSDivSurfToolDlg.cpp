/*
 * Implements the modeless two-action dialog of the crease and cusp tools, and the opener through
 * which a tool gets it. The opener creates the dialog, places and shows it, and returns a
 * DialogWindow, whose lifetime is that of the open window. Clicks run the actions passed in by the
 * tool; in the other direction the tool enables buttons through the DialogWindow and closes the
 * window by destroying it.
 */
#include "app/dialogs/QxSetupSDivSurfToolDlg.h"

#include "app/controls/QxDialogButtons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Caption, button ids and labels of one tool; the pointers refer to string literals, so they stay
// valid.
struct ToolTexts {
    const char16_t* caption;
    int setId;
    const char16_t* setText;
    int clearId;
    const char16_t* clearText;
};

// The tables are static, so the returned reference may be kept. Any kind other than crease gets
// the cusp texts.
const ToolTexts& textsOf(QxSDivToolKind kind) {
    static const ToolTexts crease{u"折り目の設定", 1867, u"折り目をつける", 2120, u"折り目解除"};
    static const ToolTexts cusp{u"尖点の設定", 1717, u"尖らせる", 1718, u"尖点解除"};
    return kind == QxSDivToolKind::crease ? crease : cusp;
}

QPushButton* makeButton(QWidget* parent, int id, const char16_t* text) {
    auto* button = makeSideButton(QString::fromUtf16(text), id, parent);
    return button;
}

// The open window as the handler owns it. Closing happens later, from the
// event loop: the handler may be deleted from inside one of the dialog's own
// button slots.
class DialogWindow final : public QxSDivToolDialog {
public:
    explicit DialogWindow(QxSetupSDivSurfToolDlg* dialog) : dialog_(dialog) {}
    ~DialogWindow() override {
        if (dialog_ == nullptr)
            return;
        // Detaching comes first: a click or key that still reaches the dialog before the event
        // loop deletes it then finds empty actions.
        dialog_->detach();
        dialog_->hide();
        dialog_->deleteLater();
    }
    // A copy would close the same dialog a second time.
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    void enableButtons(bool setButton, bool clearButton) override {
        if (dialog_ != nullptr)
            dialog_->setButtonsEnabled(setButton, clearButton);
    }

private:
    // Becomes null by itself if the dialog's parent deletes it first, hence the null tests above.
    QPointer<QxSetupSDivSurfToolDlg> dialog_;
};

} // namespace

QxSetupSDivSurfToolDlg::QxSetupSDivSurfToolDlg(QxSDivToolKind kind, QxSDivToolDialogActions actions,
                                               QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
    const ToolTexts& texts = textsOf(kind);
    setObjectName(QString::number(kind == QxSDivToolKind::crease ? 670 : 405));
    setWindowTitle(QString::fromUtf16(texts.caption));
    setModal(false);

    set_ = makeButton(this, texts.setId, texts.setText);
    clear_ = makeButton(this, texts.clearId, texts.clearText);
    close_ = makeButton(this, 1, u"閉じる");
    // Enter therefore closes the tool rather than applying an action.
    close_->setDefault(true);
    setButtonsEnabled(false, false);
    // The action is read from actions_ at the time of the click, so detach also takes effect on
    // these connections.
    connect(set_, &QPushButton::clicked, this, [this] { run(actions_.set); });
    connect(clear_, &QPushButton::clicked, this, [this] { run(actions_.clear); });
    connect(close_, &QPushButton::clicked, this, &QxSetupSDivSurfToolDlg::accept);

    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(set_);
    actionsRow->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actionsRow);
    layout->addWidget(close_, 0, Qt::AlignRight);
    // Keeps the window at the size its layout asks for; the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QxSetupSDivSurfToolDlg::setButtonsEnabled(bool setButton, bool clearButton) {
    set_->setEnabled(setButton);
    clear_->setEnabled(clearButton);
}

// QDialog::accept is not called, so the window stays open until the tool destroys its
// DialogWindow.
void QxSetupSDivSurfToolDlg::accept() {
    run(actions_.close);
}

// QDialog sends both Escape and the close box here.
void QxSetupSDivSurfToolDlg::reject() {
    run(actions_.close);
}

void QxSetupSDivSurfToolDlg::run(const std::function<void()>& action) const {
    // A copy: the action may end the tool, which detaches this dialog.
    if (const std::function<void()> call = action)
        call();
}

QxSDivToolDialogOpener makeSDivToolDialogOpener(QWidget* parent, QWidget* anchor,
                                                std::function<bool()> composited) {
    // The opener may be called long after it was made, so the anchor is held by a pointer that
    // turns null with the widget. The parent is a plain pointer and must outlive the opener.
    return [parent, anchorWidget = QPointer<QWidget>(anchor), composited = std::move(composited)](
               QxSDivToolKind kind,
               QxSDivToolDialogActions actions) -> std::unique_ptr<QxSDivToolDialog> {
        QxSetupSDivSurfToolDlg* dialog = nullptr;
        if (kind == QxSDivToolKind::crease)
            dialog = new QxSetupSDivSurfCreaseDlg(std::move(actions), parent);
        else
            dialog = new QxSetupSDivSurfCuspDlg(std::move(actions), parent);
        // A dialog of its own window even with a parent.
        dialog->setWindowFlag(Qt::Dialog, true);
        // Without an anchor the dialog is not moved. With a corner at (100, 80) it goes there, or
        // to (105, 85) when composited returns true; that is asked anew at each opening.
        if (anchorWidget != nullptr) {
            QPoint corner = anchorWidget->mapToGlobal(QPoint(0, 0));
            if (composited && composited())
                corner += QPoint(5, 5);
            dialog->move(corner);
        }
        dialog->show();
        return std::make_unique<DialogWindow>(dialog);
    };
}
