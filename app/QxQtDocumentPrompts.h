#pragma once
// The document's prompts with Qt: message boxes, the program's save dialog,
// the save-settings and paste dialogs, the clipboard under the format
// "KALVENMODELLER" and the load progress dialog.

#include "document/QxDocumentPrompts.h"

#include <QString>

#include <functional>

class QWidget;

// The clipboard format of copied figures.
inline constexpr const char* kalvenClipboardFormat = "KALVENMODELLER";

class QxQtDocumentPrompts : public QxDocumentPrompts {
public:
    explicit QxQtDocumentPrompts(QWidget* parent = nullptr) : parent_(parent) {}

    Answer askYesNoCancel(const std::u16string& text) override;
    bool askYesNo(const std::u16string& text) override;
    bool askOkCancel(const std::u16string& text) override;
    void showError(const std::u16string& text) override;
    void showMessage(const std::u16string& text) override;
    void setStatusMessage(const std::u16string& text) override;
    std::optional<std::string> chooseSavePath(const std::u16string& filter) override;
    bool editSaveOptions(bool& savePreview, std::u16string& memo) override;
    bool choosePasteOptions(int& placement, int& fitting) override;
    bool setClipboardBlock(const std::vector<std::uint8_t>& block) override;
    std::optional<std::vector<std::uint8_t>> clipboardBlock() override;
    bool hasClipboardBlock() override;
    std::unique_ptr<QxProgressSession> openProgress(const std::u16string& title) override;
    // The File menu's dialogs (QxQtDocumentPrompts.cpp).
    std::vector<std::string> chooseOpenPaths(const std::u16string& filter,
                                             QxExchangeOptions& options) override;
    void chooseImportPlacement(int& where, int& how) override;
    std::optional<std::string> chooseOpenPath(const std::u16string& filter) override;
    // An export's save dialog with the format's option dialog behind "設定...".
    std::optional<std::string> chooseExportPath(const std::u16string& filter,
                                                const std::u16string& defaultExtension,
                                                QxExportOptionDialog optionDialog,
                                                QxExchangeOptions& options) override;
    // The program's side of the File menu (QxQtDocumentPromptsFileMenu.cpp):
    // the application's recent list and title, the wait cursor, new processes.
    void addRecentFile(const std::string& path) override;
    void rememberLastFolder(const std::string& folder) override;
    void documentPathChanged() override;
    void setWaitCursor(bool on) override;
    bool startNewProcess(const std::vector<std::string>& paths) override;

    // Where status messages go (the frame's status bar); without one they
    // are only kept.
    void setStatusHandler(std::function<void(const QString&)> handler) {
        statusHandler_ = std::move(handler);
    }
    const QString& lastStatusMessage() const noexcept { return lastStatus_; }

private:
    QWidget* parent_;
    std::function<void(const QString&)> statusHandler_;
    QString lastStatus_;
};
