#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Qx3DViewInputEdit;
class QxWalkthroughMovieForm;

// "動画の保存の詳細" (dialog 287, modal) over a QxWalkthroughMovieForm: the
// output kind 1386 ("編集画面", "レンダリング"), the file 1428 with "参照..."
// 1427, width 1119 and height 1121 (1 … 8000), "比率を編集画面に合わせる。"
// 1124, OK and "ｷｬﾝｾﾙ".
class QxWalkthroughMovieDlg : public QDialog {
    Q_OBJECT

public:
    // The save-file dialog of "参照...": the chosen path, empty when cancelled.
    using FileBrowser = std::function<QString(QWidget* parent, const QString& current)>;

    QxWalkthroughMovieDlg(QxWalkthroughMovieForm& form, FileBrowser browse, QWidget* parent);

    void accept() override;

    // The filter of "参照...".
    static const QString fileFilter;

private:
    void readValues();
    void showValues();

    QxWalkthroughMovieForm& form_;
    FileBrowser browse_;
    QComboBox* kind_ = nullptr;
    QLineEdit* file_ = nullptr;
    Qx3DViewInputEdit* width_ = nullptr;
    Qx3DViewInputEdit* height_ = nullptr;
    QCheckBox* keepRatio_ = nullptr;
};

// Runs the dialog; true on OK (the form holds the values).
bool runWalkthroughMovieDlg(QxWalkthroughMovieForm& form, QxWalkthroughMovieDlg::FileBrowser browse,
                            QWidget* parent);
