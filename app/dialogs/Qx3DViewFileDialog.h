#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QDialog;
class QPushButton;
class QWidget;

// One "name|patterns|" pair of a file dialog filter: the patterns as Qt takes
// them ("*.*" as "*", "*" when none are given).
struct QxFileFilterPair {
    QString name;
    QStringList patterns;
};

// How splitFileDialogFilter hands over the names.
enum class QxFilterNames { trimmed, asWritten };

// The pairs of a "name|patterns|name|patterns||" filter (patterns separated
// by ';'), up to the closing "||": a pair whose name (trimmed or as written)
// and patterns are both empty.
QList<QxFileFilterPair> splitFileDialogFilter(const QString& filter, QxFilterNames names);

// Turns a filter of "name|patterns|" pairs ending in "||" (patterns separated
// by ';') into Qt name filters "name (pattern pattern)". "*.*" becomes "*";
// a parenthesised pattern list at the end of a name is replaced by the
// patterns themselves.
QStringList convertFileDialogFilter(const QString& filter);

// Where a program file dialog starts when it is given no folder: the user's
// documents folder, else the home folder.
QString programFileDialogDefaultFolder();

// Sets `dialog` up as one of the program's open or save dialogs: Qt's own,
// never the desktop's; an open dialog picks files in `openMode`, and a save
// dialog completes a bare name with `defaultExtension` (leading dots dropped).
// It starts in programFileDialogDefaultFolder().
void setUpProgramFileDialog(QFileDialog& dialog, bool open, QFileDialog::FileMode openMode,
                            const QString& defaultExtension);

// Gives `dialog` the filters of `filter` (see convertFileDialogFilter) and its
// start: `initialPath` ending in '/' is the folder to start in (returned),
// any other non-empty path the file to preselect (an empty string returned).
QString applyFilterAndInitialPath(QFileDialog& dialog, const QString& filter,
                                  const QString& initialPath);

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
