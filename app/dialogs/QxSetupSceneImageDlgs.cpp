/*
 * Implements the background and sky sphere picture dialogs on a common base. The constructor takes
 * the picture out of the form, the base's load and remove change it through an editor and refresh
 * the preview, and accept moves it back together with the options. A derived constructor first
 * fills its option rows and then calls layOut, which creates the preview and the delete button.
 */
#include "app/dialogs/QxSetupSceneImageDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxDialogNumberFields.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSceneImagePreviewFrame.h"
#include "materials/lights/QxSceneImageEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// The editor works on the member image_, not on the emptied parameter; image_ is declared before
// editor_, so it is already filled at this point.
QxSceneImageDlgBase::QxSceneImageDlgBase(const QString& title, const QString& imageLabel,
                                         std::unique_ptr<QxImageBuffer> image,
                                         QxSceneImageBrowse browse, QWidget* parent)
    : QDialog(parent), image_(std::move(image)),
      editor_(std::make_unique<QxSceneImageEditor>(image_)), browse_(std::move(browse)),
      imageLabel_(imageLabel) {
    setWindowTitle(title);
}

// Defined here because destroying editor_ needs the full QxSceneImageEditor type, which the header
// only declares.
QxSceneImageDlgBase::~QxSceneImageDlgBase() = default;

// Must be called once from the derived constructor: preview_ and deleteButton_ are null until
// then, and showImage uses both.
void QxSceneImageDlgBase::layOut(QLayout* options) {
    auto* body = new QVBoxLayout;
    body->addWidget(new QLabel(imageLabel_, this));
    preview_ = new QxSceneImagePreviewFrame(this);
    // The stretch factor gives spare height to the preview.
    body->addWidget(preview_, 1);
    auto* loadButton = makeSideButton(QStringLiteral("読み込み..."), 1610, this);
    deleteButton_ = makeSideButton(QStringLiteral("削除"), 1221, this);
    connect(loadButton, &QPushButton::clicked, this, &QxSceneImageDlgBase::load);
    connect(deleteButton_, &QPushButton::clicked, this, &QxSceneImageDlgBase::remove);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loadButton);
    buttons->addWidget(deleteButton_);
    buttons->addStretch(1);
    body->addLayout(buttons);
    body->addLayout(options);
    layOutBesideOkCancel(this, body);
    showImage();
}

// Called after each change of the picture. The preview gets a plain pointer while image_ keeps the
// ownership.
void QxSceneImageDlgBase::showImage() {
    preview_->setImage(image_.get());
    deleteButton_->setEnabled(editor_->isDeleteEnabled());
    update();
}

void QxSceneImageDlgBase::load() {
    QString path;
    // With no browse function, or when the user cancels, the picture stays as it was.
    if (!browse_ || !browse_(this, path))
        return;
    const std::u16string message = editor_->load(path.toStdString());
    // Refreshes even when there is a message, so the preview already matches the editor's state
    // while the message is shown.
    showImage();
    if (!message.empty())
        showDialogMessage(this, QString::fromStdU16String(message));
}

void QxSceneImageDlgBase::remove() {
    editor_->remove();
    showImage();
}

// The picture is moved out of the form and only accept moves it back, so after Cancel the form no
// longer holds it. The form is kept by reference and must outlive the dialog.
QxSetupBkImageDlg::QxSetupBkImageDlg(QxBackgroundImageForm& form, QxSceneImageBrowse browse,
                                     QWidget* parent)
    : QxSceneImageDlgBase(QStringLiteral("背景画像の設定"), QStringLiteral("背景画像："),
                          std::move(form.image), std::move(browse), parent),
      form_(form), rows_(this, QxBackgroundImageForm::rows()) {
    setObjectName(QStringLiteral("492"));
    rows_.check(QxBackgroundImageForm::fitId)->setChecked(form.fitToScreenRatio);
    rows_.check(QxBackgroundImageForm::interpolateId)->setChecked(form.interpolate);
    layOut(rows_.layout());
}

void QxSetupBkImageDlg::accept() {
    // Leaves the dialog without a picture, which is why it happens only when the dialog is about
    // to close.
    form_.image = takeImage();
    form_.fitToScreenRatio = rows_.check(QxBackgroundImageForm::fitId)->isChecked();
    form_.interpolate = rows_.check(QxBackgroundImageForm::interpolateId)->isChecked();
    QDialog::accept();
}

QxSetupSkySphereDlg::QxSetupSkySphereDlg(QxSkySphereImageForm& form,
                                         QxSceneImageBrowse browse, QWidget* parent)
    : QxSceneImageDlgBase(QStringLiteral("天球画像の設定"), QStringLiteral("天球画像："),
                          std::move(form.image), std::move(browse), parent),
      form_(form), rows_(this, QxSkySphereImageForm::rows()) {
    using F = QxSkySphereImageForm;
    setObjectName(QStringLiteral("372"));
    rows_.check(F::shownId)->setChecked(form.shown);
    rows_.check(F::interpolateId)->setChecked(form.interpolate);
    rows_.showReal(F::startId, form.start);
    rows_.showReal(F::countId, form.count);
    layOut(rows_.layout());
}

void QxSetupSkySphereDlg::accept() {
    using F = QxSkySphereImageForm;
    float start = 0.0f;
    float count = 0.0f;
    // Both numbers are read before the form is touched. If either fails, the dialog stays open and
    // the form is unchanged; after a failure in the first field the second is not read.
    if (!readDialogRealField(this, rows_.field(F::startId), start) ||
        !readDialogRealField(this, rows_.field(F::countId), count))
        return;
    form_.image = takeImage();
    form_.shown = rows_.check(F::shownId)->isChecked();
    form_.interpolate = rows_.check(F::interpolateId)->isChecked();
    form_.start = start;
    form_.count = count;
    QDialog::accept();
}
