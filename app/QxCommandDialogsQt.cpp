/*
 * Carries out the commands' dialog requests with Qt windows, converting between UTF-16 standard
 * strings and QString at the border. The name input and the colour dialog change the caller's
 * variable only when accepted, and report that by their return value. The progress window is
 * handed out as an object that the caller owns.
 */
#include "app/QxCommandDialogsQt.h"

#include "app/controls/QxMFCColorDialog.h"
#include "app/dialogs/QxCalcProgressDlg.h"
#include "app/dialogs/QxMessageListDlg.h"
#include "app/dialogs/QxNameInputDlg.h"

#include <QColor>
#include <QString>

namespace {

QString commandDialogText(const std::u16string& text) {
    // The length is passed explicitly, so the text does not end at an embedded null character.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The progress window behind the Qt-free interface: hidden until the first
// value, closed when destroyed.
class QxCommandProgressWindow : public QxCommandProgress {
public:
    explicit QxCommandProgressWindow(QWidget* parent) : dialog_(parent) {}

    void setTaskText(const std::u16string& text) override {
        dialog_.taskText = commandDialogText(text);
    }
    void setCounterText(const std::u16string& text) override {
        dialog_.counterText = commandDialogText(text);
    }
    void setProgress(double fraction) override {
        // Texts set before the first value are stored in the dialog while it is still hidden.
        if (!dialog_.isVisible())
            dialog_.show();
        dialog_.setProgress(fraction);
    }

private:
    // Held by value, so the window's lifetime is exactly that of the progress object.
    QxCalcProgressDlg dialog_;
};

} // namespace

bool QxCommandDialogsQt::inputName(const std::u16string& title, const std::u16string& prompt,
                                   std::u16string& name) {
    QxNameInputDlg dialog(commandDialogText(title), commandDialogText(prompt), parent_);
    // The caller's current name is the text the dialog starts with.
    dialog.name = commandDialogText(name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.name.toStdU16String();
    return true;
}

void QxCommandDialogsQt::showMessageList(const std::u16string& title, const std::u16string& text) {
    QxMessageListDlg dialog(commandDialogText(title), parent_);
    dialog.text = commandDialogText(text);
    // Returns once the window is closed; the result does not matter for a plain list.
    dialog.exec();
}

std::unique_ptr<QxCommandProgress> QxCommandDialogsQt::openProgress() {
    return std::make_unique<QxCommandProgressWindow>(parent_);
}

bool QxCommandDialogsQt::chooseColor(std::uint32_t& colorBgr) {
    // Colours are packed with red in the lowest byte: 0xC08040 opens the dialog at red 64, green
    // 128 and blue 192.
    const QColor initial(static_cast<int>(colorBgr & 0xFFu), static_cast<int>((colorBgr >> 8) & 0xFFu),
                         static_cast<int>((colorBgr >> 16) & 0xFFu));
    QxMFCColorDialog dialog(initial, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.newColor();
    // Packs in the same order as above. The top byte comes out as zero, whatever it held on entry.
    colorBgr = static_cast<std::uint32_t>(chosen.red()) |
               (static_cast<std::uint32_t>(chosen.green()) << 8) |
               (static_cast<std::uint32_t>(chosen.blue()) << 16);
    return true;
}
