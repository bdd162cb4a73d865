/*
 * Edits the details of saving a walkthrough as a movie or pictures: output kind, file name,
 * picture size and whether the size keeps the editing view's ratio. readValues() and showValues()
 * carry the values between the widgets and the caller's form, and the form itself works out the
 * ratio. Since handlers write to the form before OK, a cancelled dialog may leave changed values
 * in it. The file chooser is supplied from outside as a function.
 */
#include "app/dialogs/QxWalkthroughMovieDlg.h"

#include "app/controls/QxDialogButtons.h"
#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxOkCancelRow.h"
#include "view/QxDialogMessage.h"
#include "view/QxWalkthroughAnimationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Descriptions and patterns alternate between single bars and a double bar ends the list, for
// example the AVI text followed by *.avi. Qt's own file dialogs separate filters with two
// semicolons, so this string needs converting before it is given to one.
const QString QxWalkthroughMovieDlg::fileFilter = QStringLiteral(
    "AVIファイル（*.avi)|*.avi|ビットマップファイル (*.bmp)|*.bmp|jpegファイル (*.jpg)|*.jpg|"
    "pngファイル (*.png)|*.png|gifファイル(*.gif)|*.gif|tiffファイル(*.tif)|*.tif||");

namespace {

// Puts the limits 1 to 8000 on the edit itself; readValues() parses the text without applying them
// again.
Qx3DViewInputEdit* walkMovieSizeEdit(QWidget* parent, int id) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = QxInputEdit::NonNegativeInteger;
    edit->hasMinimum = true;
    edit->intMinimum = 1;
    edit->hasMaximum = true;
    edit->intMaximum = 8000;
    return edit;
}

} // namespace

QxWalkthroughMovieDlg::QxWalkthroughMovieDlg(QxWalkthroughMovieForm& form, FileBrowser browse,
                                             QWidget* parent)
    : QDialog(parent), form_(form), browse_(std::move(browse)) {
    setWindowTitle(QStringLiteral("動画の保存の詳細"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("保存の種類："), this), 0, 0);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("1386"));
    kind_->addItems({QStringLiteral("編集画面"), QStringLiteral("レンダリング")});
    grid->addWidget(kind_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("保存ファイル名："), this), 1, 0);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("1428"));
    grid->addWidget(file_, 1, 1, 1, 2);
    auto* browseButton = makeSideButton(QStringLiteral("参照..."), 1427, this);
    grid->addWidget(browseButton, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("画像の大きさ："), this), 2, 0);
    auto* sizeRow = new QHBoxLayout;
    width_ = walkMovieSizeEdit(this, 1119);
    height_ = walkMovieSizeEdit(this, 1121);
    sizeRow->addWidget(new QLabel(QStringLiteral("横"), this));
    sizeRow->addWidget(width_);
    sizeRow->addWidget(new QLabel(QStringLiteral("ピクセル"), this));
    sizeRow->addWidget(new QLabel(QStringLiteral("縦"), this));
    sizeRow->addWidget(height_);
    sizeRow->addWidget(new QLabel(QStringLiteral("ピクセル"), this));
    grid->addLayout(sizeRow, 2, 1, 1, 3);
    layout->addLayout(grid);
    keepRatio_ = new QCheckBox(QStringLiteral("比率を編集画面に合わせる。"), this);
    keepRatio_->setObjectName(QStringLiteral("1124"));
    layout->addWidget(keepRatio_);
    layout->addLayout(makeOkCancelRow(this, QStringLiteral("ｷｬﾝｾﾙ")).layout);

    // Sizes typed so far are read first, so the form applies the ratio to what is on screen. The
    // refresh then shows the resulting height and locks or frees its edit.
    connect(keepRatio_, &QCheckBox::clicked, this, [this](bool on) {
        readValues();
        form_.setKeepRatio(on);
        showValues();
    });
    // The width leads and the form adjusts the height to it when the ratio is kept. The height
    // needs no such handler: it is locked in that case and is otherwise picked up by the next
    // readValues(). setText() does not emit editingFinished, so the refresh does not loop.
    connect(width_, &QLineEdit::editingFinished, this, [this] {
        readValues();
        form_.followRatio();
        showValues();
    });
    // Without a chooser the button does nothing, and an empty answer means cancelled and keeps the
    // current name. A chosen path goes into the edit alone and reaches the form at the next
    // readValues().
    connect(browseButton, &QPushButton::clicked, this, [this] {
        if (!browse_)
            return;
        const QString chosen = browse_(this, file_->text());
        if (!chosen.isEmpty())
            file_->setText(chosen);
    });
    showValues();
}

void QxWalkthroughMovieDlg::readValues() {
    // The output kind is the item's index, 0 for "編集画面" and 1 for "レンダリング", so the order in which
    // the constructor adds the items matters.
    form_.outputKind = kind_->currentIndex();
    // toStdString() yields UTF-8 and showValues() decodes it with fromStdString(), so Japanese
    // file names survive the round trip. Code that opens the file must treat the name as UTF-8.
    form_.outputFile = file_->text().toStdString();
    form_.width = parseLeadingInteger(width_->text().toStdU16String());
    form_.height = parseLeadingInteger(height_->text().toStdU16String());
    form_.keepRatio = keepRatio_->isChecked();
}

void QxWalkthroughMovieDlg::showValues() {
    kind_->setCurrentIndex(form_.outputKind);
    file_->setText(QString::fromStdString(form_.outputFile));
    width_->setText(QString::number(form_.width));
    height_->setText(QString::number(form_.height));
    keepRatio_->setChecked(form_.keepRatio);
    // With the ratio kept, the height follows from the width and cannot be typed.
    height_->setEnabled(!form_.keepRatio);
}

// The form judges the values just read; if it refuses them, the dialog stays open for correction.
void QxWalkthroughMovieDlg::accept() {
    readValues();
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}

// Blocks until the dialog closes, so the form and whatever the chooser refers to must stay alive
// for the length of this call.
bool runWalkthroughMovieDlg(QxWalkthroughMovieForm& form, QxWalkthroughMovieDlg::FileBrowser browse,
                            QWidget* parent) {
    QxWalkthroughMovieDlg dialog(form, std::move(browse), parent);
    return dialog.exec() == QDialog::Accepted;
}
