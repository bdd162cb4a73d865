#pragma once
// The program's file dialog for native documents and everything the loader
// reads: Qt's own dialog (never the desktop's, which cannot host the panel)
// with a panel on the right: a square preview frame under "プレビュー："
// showing the thumbnail of the selected native document, its memo under
// "メモ：" (read-only), and in an open dialog the button "設定..." that opens
// the option dialog of the selected file type.

#include "geometry/QxImageBuffer.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;
struct QxExchangeOptions;

// An option dialog behind "設定...": runs modally over `parent` and writes
// `options` back only when it ends with OK.
using QxFileOptionDialog = std::function<void(QWidget* parent, QxExchangeOptions& options)>;

// Binds the option dialog of a file type of the open filter (indices 3 … 9:
// DXF, Collada, 3DS, VRML, OBJ, STL, IGES). Each exchange library registers
// its own at start-up; an empty function unbinds (tests).
void registerFileOptionDialog(int typeIndex, QxFileOptionDialog dialog);
bool hasFileOptionDialog(int typeIndex);

// "name|patterns|name|patterns||" (patterns separated by ';') as Qt filters
// "name (pattern pattern)", the names unchanged; shown with
// HideNameFilterDetails, so the list shows the names alone.
QStringList fileIOFilterList(const QString& filter);

class QxFileIODlg : public QFileDialog {
    Q_OBJECT

public:
    // `defaultExtension` without the dot ("kme"), empty for none;
    // `settingsHolder` is the options the settings button edits (not owned,
    // may be null in a save dialog); `initialPath` ending in "/" is the
    // folder to start in, any other non-empty path the file to start on;
    // `filter` as fileIOFilterList takes it. An open dialog selects several
    // existing files.
    QxFileIODlg(const QString& defaultExtension, QxExchangeOptions* settingsHolder, bool open,
                const QString& initialPath, const QString& filter, QWidget* parent = nullptr);
    ~QxFileIODlg() override;

    // The selected filter's position in the list, counted from 1.
    int fileTypeIndex() const;
    // Selects the filter at this position (counted from 1), as the user's
    // choice in the type list does.
    void selectFileType(int typeIndex);
    bool isOpenDialog() const { return open_; }
    bool previewOn() const { return previewOn_; }
    const QxImageBuffer* previewImage() const { return previewImage_.get(); }
    QString memoText() const;
    QPushButton* settingsButton() const { return settingsButton_; }
    QFrame* previewFrame() const { return previewFrame_; }

    // Where a w × h thumbnail is drawn inside a frame of the given size
    // (frame coordinates): full width centred vertically when wider than the
    // frame's shape, else full height centred horizontally.
    static QRect previewTarget(const QSize& frame, int imageWidth, int imageHeight);

    // OnFileNameChange: reads the thumbnail and memo of `path` (a regular
    // file named "*.kme" in any case only) and repaints the frame.
    void updatePreview(const QString& path);
    // OnTypeChange and the initial state: shown only in an open dialog,
    // enabled at types 3 … 9 that have an option dialog.
    void updateSettingsButton();
    // The button's action.
    void runSettingsDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void paintPreview();

    bool open_;
    QxExchangeOptions* settingsHolder_;
    QFrame* previewFrame_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    bool previewOn_ = false;
    std::unique_ptr<QxImageBuffer> previewImage_;
};
