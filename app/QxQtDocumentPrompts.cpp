/*
 * Turns the document's questions, notices and data exchanges into modal Qt dialogs, clipboard
 * access and a progress window. The message-box prompts go through one helper, which sets the
 * button texts and returns Qt's button value for the caller to map to an answer. The path prompts
 * start in the application's last folder and store the accepted file's folder there again, so one
 * dialog's choice is the next one's starting point. Text arrives as UTF-16 and paths leave as
 * UTF-8. A progress session owns its dialog and may be asked for a choice from a second thread,
 * which is then held until the user has answered.
 */
#include "app/QxQtDocumentPrompts.h"

#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/dialogs/CReadColladaAnimationSetupDlg.h"
#include "app/dialogs/QxExchangeOptionDlgs.h"
#include "app/dialogs/QxFileProgressDlg.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "app/dialogs/QxPasteOptionDlg.h"
#include "app/dialogs/QxSaveOptionDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QThread>

namespace {

QString toQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// The program's message box with Japanese button texts; the buttons carry
// the object names of their standard ids (1 OK, 2 Cancel, 6 Yes, 7 No).
int runMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent);
    const struct {
        QMessageBox::StandardButton button;
        const char* id;
        QString text;
    } labels[] = {
        {QMessageBox::Ok, "1", QStringLiteral("OK")},
        {QMessageBox::Cancel, "2", QStringLiteral("ｷｬﾝｾﾙ")},
        {QMessageBox::Yes, "6", QStringLiteral("はい(&Y)")},
        {QMessageBox::No, "7", QStringLiteral("いいえ(&N)")},
    };
    // box.button() gives null for a button that was not requested, so the table can list all four
    // and each box takes just its own.
    for (const auto& label : labels) {
        if (QAbstractButton* button = box.button(label.button)) {
            button->setText(label.text);
            button->setObjectName(QString::fromLatin1(label.id));
        }
    }
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    // With Cancel present, Esc and the title bar's close button count as Cancel. A Yes/No box has
    // no escape button set here; its caller treats every result other than Yes as a refusal.
    if (buttons.testFlag(QMessageBox::Cancel)) {
        box.setEscapeButton(QMessageBox::Cancel);
    }
    // The result is Qt's StandardButton value, not the id in the object name: Yes comes back as
    // QMessageBox::Yes, not as 6.
    return box.exec();
}

// The default extension of a "name|*.ext;...|" filter: its first pattern's.
QString defaultExtension(const QString& filter) {
    // The pieces alternate between name and patterns, so index 1 holds the first patterns.
    // "Images|*.bmp;*.png" splits into "Images" and "*.bmp;*.png"; the part before ";" is "*.bmp",
    // and the text after its last dot is "bmp".
    const QStringList parts = filter.split(u'|');
    if (parts.size() < 2) {
        return {};
    }
    const QString pattern = parts[1].section(u';', 0, 0).trimmed();
    const qsizetype dot = pattern.lastIndexOf(u'.');
    // A pattern such as "*.*" names no single extension, so the result is empty, as it is for a
    // filter without "|".
    if (dot < 0 || pattern.mid(dot + 1).contains(u'*')) {
        return {};
    }
    return pattern.mid(dot + 1);
}

// File dialogs start in the last folder the user chose (none without an
// application object).
QString startFolder() {
    const CMy3DViewApp* app = getApp();
    return app ? QString::fromStdString(app->lastFolder) : QString();
}

// After OK the chosen file's folder becomes the last folder.
void rememberFolderOf(const QString& path) {
    if (CMy3DViewApp* app = getApp()) {
        app->setLastFolder(QFileInfo(path).absolutePath().toUtf8().toStdString());
    }
}

// Lets the document drive a progress dialog without knowing its type. The dialog is a member, so
// the reference from sink() is valid as long as the session lives.
class QtProgressSession : public QxProgressSession {
public:
    QtProgressSession(QWidget* parent, const std::u16string& title) : dialog_(parent) {
        dialog_.setTitle(title);
    }

    QxFileProgressSink& sink() override { return dialog_; }

    void run(std::function<void()> start, std::function<void()> cancel) override {
        // Both actions must be in place before exec(), which does not return until the dialog has
        // closed. The session takes over the two callables.
        dialog_.setStartAction(std::move(start));
        dialog_.setCancelAction(std::move(cancel));
        dialog_.exec();
    }

    void finish() override { dialog_.finish(); }

    // The loader thread waits while the user-interface thread shows 723.
    int chooseAnimationClip(const std::vector<std::u16string>& clipIds) override {
        int chosen = 0;
        // The lambda captures the local result and the clip list by reference. That holds because
        // both ways of calling it below finish before this function returns.
        const auto ask = [&] { chosen = CReadColladaAnimationSetupDlg::choose(clipIds, &dialog_); };
        // A blocking queued call to the thread one is already on would wait for itself for ever,
        // so that case calls the dialog directly. From another thread the call needs the dialog
        // thread's event loop, which exec() in run() keeps going; an unblocked queued call would
        // return 0 before the user had chosen.
        if (QThread::currentThread() == dialog_.thread())
            ask();
        else
            QMetaObject::invokeMethod(&dialog_, ask, Qt::BlockingQueuedConnection);
        return chosen;
    }

private:
    QxFileProgressDlg dialog_;
};

} // namespace

// Yes is the default button. Every result besides Yes and No maps to cancel, so closing the box
// cannot be taken for a decision.
QxDocumentPrompts::Answer QxQtDocumentPrompts::askYesNoCancel(const std::u16string& text) {
    const int answer =
        runMessageBox(parent_, QMessageBox::Warning, toQString(text),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        return Answer::yes;
    }
    return answer == QMessageBox::No ? Answer::no : Answer::cancel;
}

// No is the default here, unlike in askYesNoCancel, so pressing Enter at once does not agree.
bool QxQtDocumentPrompts::askYesNo(const std::u16string& text) {
    return runMessageBox(parent_, QMessageBox::Warning, toQString(text),
                         QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}

bool QxQtDocumentPrompts::askOkCancel(const std::u16string& text) {
    return runMessageBox(parent_, QMessageBox::Question, toQString(text),
                         QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Ok) == QMessageBox::Ok;
}

void QxQtDocumentPrompts::showError(const std::u16string& text) {
    runMessageBox(parent_, QMessageBox::Warning, toQString(text), QMessageBox::Ok,
                  QMessageBox::Ok);
}

void QxQtDocumentPrompts::showMessage(const std::u16string& text) {
    runMessageBox(parent_, QMessageBox::Information, toQString(text), QMessageBox::Ok,
                  QMessageBox::Ok);
}

void QxQtDocumentPrompts::setStatusMessage(const std::u16string& text) {
    // The text is kept before the handler runs, so a handler that reads lastStatusMessage() sees
    // the new text. An empty handler must not be called: std::function would throw.
    lastStatus_ = toQString(text);
    if (statusHandler_) {
        statusHandler_(lastStatus_);
    }
}

// Returns nothing when the dialog is cancelled or accepted without a file; the last folder then
// stays as it was. The extension offered comes from the filter's first pattern.
std::optional<std::string> QxQtDocumentPrompts::chooseSavePath(const std::u16string& filter) {
    const QString filterText = toQString(filter);
    QxFileIODlg dialog(defaultExtension(filterText), nullptr, false, startFolder(), filterText,
                       parent_);
    dialog.setWindowTitle(QStringLiteral("名前を付けて保存"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().first();
    rememberFolderOf(path);
    return path.toUtf8().toStdString();
}

// The dialog works on its own copies, so on cancel the caller's two values stay untouched.
bool QxQtDocumentPrompts::editSaveOptions(bool& savePreview, std::u16string& memo) {
    QxSaveOptionDlg dialog(parent_);
    dialog.savePreview = savePreview;
    dialog.memo = memo;
    if (!dialog.run()) {
        return false;
    }
    savePreview = dialog.savePreview;
    memo = dialog.memo;
    return true;
}

// Both values are written back even when the dialog is cancelled; the caller has to go by the
// return value to know whether to paste.
bool QxQtDocumentPrompts::choosePasteOptions(int& placement, int& fitting) {
    QxPasteOptionDlg dialog(parent_);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    placement = dialog.placement;
    fitting = dialog.fitting;
    return accepted;
}

// QByteArray copies the bytes, so the caller's block may be changed or freed afterwards. False
// means there was no clipboard to write to.
bool QxQtDocumentPrompts::setClipboardBlock(const std::vector<std::uint8_t>& block) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        return false;
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kalvenClipboardFormat),
                  QByteArray(reinterpret_cast<const char*>(block.data()),
                             static_cast<qsizetype>(block.size())));
    clipboard->setMimeData(mime); // the clipboard owns it
    return true;
}

std::optional<std::vector<std::uint8_t>> QxQtDocumentPrompts::clipboardBlock() {
    // The MIME data belongs to the clipboard and may be replaced when its contents change, so the
    // bytes are copied out at once and the pointer is not kept.
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    const QString format = QString::fromLatin1(kalvenClipboardFormat);
    if (!mime || !mime->hasFormat(format)) {
        return std::nullopt;
    }
    const QByteArray bytes = mime->data(format);
    // Each char converts modulo 256, so a byte stored as -1 comes back as 255 whether or not char
    // is signed.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Checks the format without fetching the bytes, which makes it the cheaper question when the block
// itself is not needed.
bool QxQtDocumentPrompts::hasClipboardBlock() {
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    return mime && mime->hasFormat(QString::fromLatin1(kalvenClipboardFormat));
}

std::unique_ptr<QxProgressSession> QxQtDocumentPrompts::openProgress(const std::u16string& title) {
    return std::make_unique<QtProgressSession>(parent_, title);
}

// Returns all chosen files in the dialog's order; an empty list stands for a cancelled dialog. The
// options go in by address, so the dialog works on the caller's object rather than on a copy.
std::vector<std::string> QxQtDocumentPrompts::chooseOpenPaths(const std::u16string& filter,
                                                              QxExchangeOptions& options) {
    QxFileIODlg dialog(QString(), &options, true, startFolder(), toQString(filter), parent_);
    dialog.setWindowTitle(QStringLiteral("開く"));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(chosen.size()));
    for (const QString& path : chosen) {
        paths.push_back(path.toUtf8().toStdString());
    }
    // first() needs a non-empty list. The first file's folder stands for the whole selection.
    if (!chosen.isEmpty()) {
        rememberFolderOf(chosen.first());
    }
    return paths;
}

// The single-file variant: it takes no exchange options and gives the dialog a default extension
// derived from the filter.
std::optional<std::string> QxQtDocumentPrompts::chooseOpenPath(const std::u16string& filter) {
    const QString filterText = toQString(filter);
    Qx3DViewFileDialog dialog(true, defaultExtension(filterText), startFolder(), filterText,
                              nullptr, parent_);
    dialog.setWindowTitle(QStringLiteral("開く"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().first();
    rememberFolderOf(path);
    return path.toUtf8().toStdString();
}

std::optional<std::string> QxQtDocumentPrompts::chooseExportPath(
    const std::u16string& filter, const std::u16string& defaultExtension,
    QxExportOptionDialog optionDialog, QxExchangeOptions& options) {
    // The option dialog lives as long as the save dialog; its values go back
    // into the options whatever the save dialog returns.
    QxExportOptionDialogHolder settings(optionDialog, options, parent_);
    // The parameter defaultExtension hides the helper function of that name, so the caller's
    // extension is used and none is derived from the filter. This dialog is declared after the
    // settings holder and so is destroyed before it, while the option dialog it was given still
    // exists.
    Qx3DViewFileDialog dialog(false, toQString(defaultExtension), startFolder(), toQString(filter),
                              settings.dialog(), parent_);
    dialog.setWindowTitle(QStringLiteral("名前を付けて保存"));
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Storing comes before the early return, so settings changed during a cancelled export are
    // kept for the next one.
    settings.store(options);
    if (!accepted)
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    rememberFolderOf(path);
    return path.toUtf8().toStdString();
}

void QxQtDocumentPrompts::chooseImportPlacement(int& where, int& how) {
    // The dialog has only OK: however it closes, its choices count.
    QxImportPositionDlg dialog(where, how, parent_);
    dialog.exec();
    where = dialog.where;
    how = dialog.how;
}
