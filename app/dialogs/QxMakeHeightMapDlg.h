#pragma once

#include "interaction/QxMakeHeightMapForm.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class Qx3DViewInputEdit;
class QxMaterialChooser;
class QxMaterialButtons;

// "参照...": an image-open dialog over `parent` starting at `path` (the
// current name, possibly empty); true with the chosen file's full path in
// `path`. The program installs its open dialog.
using QxImageFileBrowser = std::function<bool(QWidget* parent, QString& path)>;

// "画像から高さマップの作成" (IDD 424) over a QxMakeHeightMapForm: the image
// name (1744) with "参照..." (1427), the origin (1740 … 1742), size (1158,
// 1160, 1162) and tilt (1181, 1183, 1184) with the axis-coloured labels 1670
// … 1678, and the colour (swatch 1034, "変更..." 1031, "材質..." 1036). OK
// reads the image with the program's reader and adds the figure; the form
// remembers the name whenever the dialog closes.
class QxMakeHeightMapDlg : public QDialog {
    Q_OBJECT

public:
    QxMakeHeightMapDlg(QxMakeHeightMapForm& form, QxImageFileBrowser browser = {},
                       QWidget* parent = nullptr);

    void accept() override;
    void done(int result) override;

private:
    void readFields();
    void writeFields();
    void browse();

    QxMakeHeightMapForm& form_;
    QxImageFileBrowser browser_;
    QLineEdit* name_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> origin_{};
    std::array<Qx3DViewInputEdit*, 3> size_{};
    std::array<Qx3DViewInputEdit*, 3> tilt_{};
    QxMaterialButtons* materialButtons_ = nullptr;
};

// Shows QxMakeHeightMapDlg modally for the command, handing the form the
// program's image reader and material chooser.
class QxMakeHeightMapDialogRunner : public QxMakeHeightMapDialog {
public:
    explicit QxMakeHeightMapDialogRunner(QWidget* parent = nullptr,
                                         QxImageFileBrowser browser = {},
                                         QxMaterialChooser* chooser = nullptr)
        : parent_(parent), browser_(std::move(browser)), chooser_(chooser) {}
    bool run(QxMakeHeightMapForm& form) override;

private:
    QWidget* parent_;
    QxImageFileBrowser browser_;
    QxMaterialChooser* chooser_;
};
