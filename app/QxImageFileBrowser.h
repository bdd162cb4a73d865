#pragma once
// The open dialog of image files that "参照..." of the height-map dialog
// runs: the image file dialog with its preview and the image filter, starting at the
// current name or, without one, in the program's last folder.

#include <QString>

class QWidget;
class QxBmpFileIODlg;

// The filter of the image-open dialogs.
extern const char16_t imageFileFilter[];

// True with the chosen file's full path in `path`; its folder becomes the
// program's last folder.
bool browseImageFile(QWidget* parent, QString& path);

// Runs the file dialog: true with the chosen file's full path in `path`; its
// folder becomes the program's last folder.
bool runFileDialogToLastFolder(QxBmpFileIODlg& dialog, QString& path);
