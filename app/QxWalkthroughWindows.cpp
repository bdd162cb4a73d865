/*
 * Connects the walkthrough forms, which know no dialogs, to the dialogs and to the main window.
 * Installing registers a window opener for each of the two forms, a handler factory for the
 * walkthrough mode, and a set of callbacks in the shared animation host. The callbacks hold plain
 * pointers to the dialog parent and the view manager, so both must outlive them until the removal
 * has run.
 */
#include "app/QxWalkthroughWindows.h"

#include "app/dialogs/QxBmpFileIODlg.h"
#include "app/dialogs/QxCameraPathChoiceDlg.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxWalkthroughAnimationDlg.h"
#include "app/dialogs/QxWalkthroughAnimationSetupDlg.h"
#include "app/dialogs/QxWalkthroughDlg.h"
#include "app/dialogs/QxWalkthroughMovieDlg.h"
#include "interaction/QxInteractionFactories.h"
#include "interaction/QxOptionWindow.h"
#include "view/Qx3DViewManager.h"
#include "view/QxWalkthroughAnimationForm.h"
#include "view/QxWalkthroughAnimationHost.h"
#include "view/QxWalkthroughForm.h"
#include "view/QxWalkthroughHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace {

// A cancelled dialog or an empty selection gives an empty string; otherwise the first selected
// file is returned as an absolute path.
QString browseMovieFile(QWidget* parent, const QString& current) {
    QxBmpFileIODlg dialog(4, QStringLiteral("png"), false, parent, current,
                          QxWalkthroughMovieDlg::fileFilter, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

// The movie form is built from the setup and the view's size each time the movie dialog opens, and
// is written back only if that dialog returns true. The callback refers to form without copying
// it, so form must live as long as the callback can run.
bool runAnimationSetup(QxWalkthroughAnimationForm& form, QxWalkthroughAnimationSetupForm& setup,
                       QWidget* parent) {
    return runWalkthroughAnimationSetupDlg(
        setup,
        [&form](QxWalkthroughAnimationSetupForm& s, QWidget* owner) {
            QxWalkthroughMovieForm movie(s, form.viewWidth(), form.viewHeight());
            if (runWalkthroughMovieDlg(movie, &browseMovieFile, owner))
                movie.applyTo(s);
        },
        parent);
}

} // namespace

void installWalkthroughWindows(QWidget* dialogParent, Qx3DViewManager& views) {
    installOptionWindow<QxWalkthroughForm>(
        [dialogParent](QxWalkthroughForm& form) { return openWalkthroughDlg(form, dialogParent); });
    installOptionWindow<QxWalkthroughAnimationForm>(
        [dialogParent](QxWalkthroughAnimationForm& form) {
            return openWalkthroughAnimationDlg(
                form,
                [&form](QxWalkthroughAnimationSetupForm& setup, QWidget* parent) {
                    return runAnimationSetup(form, setup, parent);
                },
                dialogParent);
        });
    registerInteractionFactory(QxWalkthroughHandler::mode, [](QxViewManagerServices& manager) {
        return std::make_unique<QxWalkthroughHandler>(manager);
    });

    // The lambdas copy this pointer, so they do not depend on the reference parameter after the
    // function returns.
    Qx3DViewManager* manager = &views;
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    host.directDrawing = [manager] { return manager->drawAllAtOnce; };
    host.setDirectDrawing = [manager](bool on) { manager->setDrawAllAtOnce(on); };
    // window() is the top-level window around the parent, so the whole frame is switched and not
    // just one child. Without a parent this does nothing, and the frame counts as not minimised.
    host.enableMainFrame = [dialogParent](bool on) {
        if (dialogParent != nullptr)
            dialogParent->window()->setEnabled(on);
    };
    host.isMainFrameMinimised = [dialogParent] {
        return dialogParent != nullptr && dialogParent->window()->isMinimized();
    };
    // Looked up at each call, so a render window that is set or replaced later is found.
    host.renderWindow = [manager] { return manager->toolWindows().render; };
    host.desktopFolder = [] {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // An empty string tells the caller that there is no usable desktop folder: the location is
        // unknown or the folder does not exist.
        return !desktop.isEmpty() && QDir(desktop).exists() ? desktop.toStdString()
                                                             : std::string();
    };
    host.showMessage = [dialogParent](const std::u16string& text) {
        showDialogMessage(dialogParent, QString::fromStdU16String(text));
    };
    host.choosePath = [dialogParent](const std::vector<std::u16string>& names) {
        return chooseCameraPath(names, dialogParent);
    };
}

// Undoes the installation in reverse order. Assigning a fresh host drops the lambdas and with them
// the pointers they hold.
void removeWalkthroughWindows() {
    walkthroughAnimationHost() = {};
    registerInteractionFactory(QxWalkthroughHandler::mode, nullptr);
    installOptionWindow<QxWalkthroughAnimationForm>(nullptr);
    installOptionWindow<QxWalkthroughForm>(nullptr);
}
