#include "app/dialogs/QxViewInfoDialogs.h"

#include "app/controls/QxMFCColorDialog.h"
#include "app/dialogs/QxDrawingNumberDlg.h"
#include "app/dialogs/QxInformationDlg.h"
#include "app/dialogs/QxMeasureRangeDlg.h"
#include "figures/core/QxFormDialog.h"
#include "interaction/QxMeasureRangeForm.h"
#include "view/QxDisplayCommandForms.h"
#include "view/QxDocumentInformation.h"
#include "view/QxViewPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>

#include <memory>

namespace {

class QxInformationDialogRunner : public QxFormDialog<QxInformationForm> {
public:
    explicit QxInformationDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxInformationForm& form) override {
        QxInformationDlg dialog(parent_);
        dialog.text = QString::fromStdU16String(form.text);
        dialog.exec();
        return true;
    }

private:
    QPointer<QWidget> parent_;
};

class QxMeasureRangeDialogRunner : public QxFormDialog<QxMeasureRangeForm> {
public:
    explicit QxMeasureRangeDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxMeasureRangeForm& form) override {
        runMeasureRangeDialog(form, parent_);
        return true;
    }

private:
    QPointer<QWidget> parent_;
};

class QxBackgroundColourDialogRunner : public QxFormDialog<QxBackgroundColourForm> {
public:
    bool run(QxBackgroundColourForm& form) override {
        const QColor start(static_cast<int>(form.colour & 0xFFu),
                           static_cast<int>((form.colour >> 8) & 0xFFu),
                           static_cast<int>((form.colour >> 16) & 0xFFu));
        // No parent, as the command asks.
        QxMFCColorDialog dialog(start, nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QColor chosen = dialog.newColor();
        form.colour = static_cast<std::uint32_t>(chosen.red()) |
                      static_cast<std::uint32_t>(chosen.green()) << 8 |
                      static_cast<std::uint32_t>(chosen.blue()) << 16;
        return true;
    }
};

class QxDrawingNumberDialogRunner : public QxFormDialog<QxDrawingNumberForm> {
public:
    explicit QxDrawingNumberDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxDrawingNumberForm& form) override {
        QxDrawingNumberDlg dialog(parent_);
        dialog.count = form.count;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        form.count = dialog.count;
        return true;
    }

private:
    QPointer<QWidget> parent_;
};

class QxSystemViewPictureClipboard : public QxViewPictureClipboard {
public:
    void put(const QxViewPicture& picture) override {
        const QImage image(picture.rgb.data(), picture.width, picture.height,
                           picture.width * 3, QImage::Format_RGB888);
        // The copy owns its pixels.
        QGuiApplication::clipboard()->setImage(image.copy());
    }
};

struct QxViewInfoDialogSet {
    explicit QxViewInfoDialogSet(QWidget* parent)
        : information(parent), range(parent), drawingNumber(parent) {}
    QxInformationDialogRunner information;
    QxMeasureRangeDialogRunner range;
    QxBackgroundColourDialogRunner colour;
    QxDrawingNumberDialogRunner drawingNumber;
    QxSystemViewPictureClipboard clipboard;
};

std::unique_ptr<QxViewInfoDialogSet>& installedViewInfoDialogs() {
    static std::unique_ptr<QxViewInfoDialogSet> set;
    return set;
}

} // namespace

void installViewInfoDialogs(QWidget* dialogParent) {
    auto& set = installedViewInfoDialogs();
    set = std::make_unique<QxViewInfoDialogSet>(dialogParent);
    installFormDialog<QxInformationForm>(&set->information);
    installFormDialog<QxMeasureRangeForm>(&set->range);
    installFormDialog<QxBackgroundColourForm>(&set->colour);
    installFormDialog<QxDrawingNumberForm>(&set->drawingNumber);
    installViewPictureClipboard(&set->clipboard);
}

void removeViewInfoDialogs() {
    installViewPictureClipboard(nullptr);
    installFormDialog<QxDrawingNumberForm>(nullptr);
    installFormDialog<QxBackgroundColourForm>(nullptr);
    installFormDialog<QxMeasureRangeForm>(nullptr);
    installFormDialog<QxInformationForm>(nullptr);
    installedViewInfoDialogs().reset();
}

bool areViewInfoDialogsInstalled() {
    return installedFormDialog<QxInformationForm>() != nullptr &&
           installedFormDialog<QxMeasureRangeForm>() != nullptr &&
           installedFormDialog<QxBackgroundColourForm>() != nullptr &&
           installedFormDialog<QxDrawingNumberForm>() != nullptr &&
           installedViewPictureClipboard() != nullptr;
}
