/*
 * Connects Qt dialogs and the system clipboard to forms that know nothing of Qt. Each runner
 * copies the form's values into a dialog, runs it modally and writes the result back, returning
 * false on cancel where the dialog can be refused. Installing registers the four runners as one
 * group and then the picture clipboard; removal goes in the opposite order.
 */
#include "app/dialogs/QxViewInfoDialogs.h"

#include "app/controls/QxMFCColorDialog.h"
#include "app/dialogs/QxDrawingNumberDlg.h"
#include "app/dialogs/QxFormDialogGroup.h"
#include "app/dialogs/QxInformationDlg.h"
#include "app/dialogs/QxMeasureRangeDlg.h"
#include "interaction/QxMeasureRangeForm.h"
#include "view/QxDisplayCommandForms.h"
#include "view/QxDocumentInformation.h"
#include "view/QxViewPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

class QxInformationDialogRunner : public QxParentedFormDialog<QxInformationForm> {
public:
    using QxParentedFormDialog::QxParentedFormDialog;
    // Returns true however the dialog is closed, as it only shows text and has no result to
    // refuse.
    bool run(QxInformationForm& form) override {
        QxInformationDlg dialog(dialogParent());
        dialog.text = QString::fromStdU16String(form.text);
        dialog.exec();
        return true;
    }
};

class QxMeasureRangeDialogRunner : public QxParentedFormDialog<QxMeasureRangeForm> {
public:
    using QxParentedFormDialog::QxParentedFormDialog;
    bool run(QxMeasureRangeForm& form) override {
        runMeasureRangeDialog(form, dialogParent());
        return true;
    }
};

class QxBackgroundColourDialogRunner : public QxFormDialog<QxBackgroundColourForm> {
public:
    bool run(QxBackgroundColourForm& form) override {
        // The form packs red in the low byte, then green, then blue: 0x00FF8000 gives red 0, green
        // 128 and blue 255.
        const QColor start(static_cast<int>(form.colour & 0xFFu),
                           static_cast<int>((form.colour >> 8) & 0xFFu),
                           static_cast<int>((form.colour >> 16) & 0xFFu));
        // No parent, as the command asks.
        QxMFCColorDialog dialog(start, nullptr);
        // On cancel the form keeps its old colour, since it is written only below.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QColor chosen = dialog.newColor();
        // Packs in the same byte order as the unpacking above and leaves the top byte zero: red
        // 255, green 128, blue 0 becomes 0x000080FF.
        form.colour = static_cast<std::uint32_t>(chosen.red()) |
                      static_cast<std::uint32_t>(chosen.green()) << 8 |
                      static_cast<std::uint32_t>(chosen.blue()) << 16;
        return true;
    }
};

class QxDrawingNumberDialogRunner : public QxParentedFormDialog<QxDrawingNumberForm> {
public:
    using QxParentedFormDialog::QxParentedFormDialog;
    bool run(QxDrawingNumberForm& form) override {
        QxDrawingNumberDlg dialog(dialogParent());
        dialog.count = form.count;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Written only after OK, so a cancelled dialog leaves the form's count as it was.
        form.count = dialog.count;
        return true;
    }
};

class QxSystemViewPictureClipboard : public QxViewPictureClipboard {
public:
    void put(const QxViewPicture& picture) override {
        // The image only wraps the picture's buffer. The stride is passed because rows are tightly
        // packed, while QImage would otherwise expect rows padded to 4 bytes: a width of 5 means
        // 15 bytes here, not 16.
        const QImage image(picture.rgb.data(), picture.width, picture.height,
                           picture.width * 3, QImage::Format_RGB888);
        // The copy owns its pixels.
        QGuiApplication::clipboard()->setImage(image.copy());
    }
};

using QxViewInfoDialogRunners =
    QxFormDialogGroup<QxInformationDialogRunner, QxMeasureRangeDialogRunner,
                      QxBackgroundColourDialogRunner, QxDrawingNumberDialogRunner>;

QxSystemViewPictureClipboard& systemViewPictureClipboard() {
    // A function-local static, created on first use and kept until exit, so the pointer handed out
    // at installation stays valid.
    static QxSystemViewPictureClipboard clipboard;
    return clipboard;
}

} // namespace

void installViewInfoDialogs(QWidget* dialogParent) {
    QxViewInfoDialogRunners::install(dialogParent);
    installViewPictureClipboard(&systemViewPictureClipboard());
}

void removeViewInfoDialogs() {
    installViewPictureClipboard(nullptr);
    QxViewInfoDialogRunners::remove();
}

bool areViewInfoDialogsInstalled() {
    // True only if both the runners and a clipboard are in place; either one alone gives false.
    return QxViewInfoDialogRunners::installed() && installedViewPictureClipboard() != nullptr;
}
