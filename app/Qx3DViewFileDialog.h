#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QDialog;
class QPushButton;
class QWidget;

// Turns a filter of "name|patterns|" pairs ending in "||" (patterns separated
// by ';') into Qt name filters "name (pattern pattern)". "*.*" becomes "*";
// a parenthesised pattern list at the end of a name is replaced by the
// patterns themselves.
QStringList convertFileDialogFilter(const QString& filter);

// The program's open and save dialog (Qt's own, never the desktop's). A save
// dialog given a settings dialog carries a "設定..." button (object name
// "1861") under its OK button that runs the settings dialog modally.
class Qx3DViewFileDialog : public QFileDialog {
    Q_OBJECT

public:
    // `initialPath` ending in '/' is the folder to start in; any other
    // non-empty path is the file the dialog starts on. The settings dialog is
    // not owned and is ignored by an open dialog.
    Qx3DViewFileDialog(bool open, const QString& defaultExtension, const QString& initialPath,
                       const QString& filter, QDialog* settingsDialog = nullptr,
                       QWidget* parent = nullptr);

    QString initialFolder() const { return initialFolder_; }
    QDialog* settingsDialog() const { return settingsDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addSettingsButton();
    void alignSettingsButton();

    QString initialFolder_;
    QDialog* settingsDialog_ = nullptr;
    QWidget* settingsStrip_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
