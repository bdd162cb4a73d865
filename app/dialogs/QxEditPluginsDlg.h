#pragma once
// Dialog 711 "拡張機能の追加/削除": the per-user command extensions, with
// "追加..." (copy a file into the per-user folder and register it) and
// "削除" (unload and delete the selected ones). The logic is
// QxExtensionEditForm's; this binds the controls and asks the questions.

#include "api/QxExtensionEditForm.h"

#include <QDialog>

#include <functional>
#include <string>

class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class QxEditPluginsDlg : public QDialog {
    Q_OBJECT
public:
    QxEditPluginsDlg(QxExtensionList& extensions, const std::string& userFolder, QWidget* parent);

    // The file chosen in "追加..."; empty cancels (tests put their own).
    std::function<std::string()> chooseFile;
    // The questions: OK/Cancel and Yes/No answers; the messages (tests put
    // their own).
    std::function<bool(const QString& text)> askOkCancel;
    std::function<bool(const QString& text)> askYesNo;
    std::function<void(const QString& text)> showMessage;

    void OnAdd();
    void OnDelete();
    void refreshList();
    void refreshSelection();

    QxExtensionEditForm& form() { return editForm; }
    QListWidget* list() const { return names; }

private:
    std::vector<int> selectedRows() const;

    QxExtensionEditForm editForm;
    QListWidget* names = nullptr;
    QLineEdit* title = nullptr;
    QPlainTextEdit* description = nullptr;
    QPushButton* deleteButton = nullptr;
};
