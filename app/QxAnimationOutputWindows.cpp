/*
 * Connects the animation editor's movie output to its windows: the AVI writer, the main frame's
 * command switch and the settings dialog with its details window. The details window is built for
 * the walkthrough's form types, so the editor's values are copied into those, edited, and copied
 * back on acceptance. The installed lambdas hold plain pointers to the frame, the parent and the
 * view manager, so removal must come before any of these is destroyed.
 */
#include "app/QxAnimationOutputWindows.h"

#include "animation/QxAnimationSetUpForm.h"
#include "animation/QxAviMovieWriter.h"
#include "animation/QxMovieWriter.h"
#include "app/CMainFrame.h"
#include "app/dialogs/QxBmpFileIODlg.h"
#include "app/dialogs/QxFullAnimationSetUpDlg.h"
#include "app/dialogs/QxWalkthroughMovieDlg.h"
#include "geometry/QxTextConversion.h"
#include "view/Qx3DViewManager.h"
#include "view/QxAnimationPlaybackWindowHost.h"
#include "view/QxWalkthroughAnimationSettings.h"

#include <QFileInfo>
#include <QWidget>

namespace {

QString browseAnimationMovieFile(QWidget* parent, const QString& current) {
    QxBmpFileIODlg dialog(4, QStringLiteral("avi"), false, parent, current,
                          QxWalkthroughMovieDlg::fileFilter, parent);
    // Cancelling, or accepting without a file, gives a null string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

// "詳細...": dialog 287 over the form's output values; the ratio check
// compares with the view manager's client area.
void runAnimationMovieDetails(QxAnimationSetUpForm& form, QWidget* owner,
                              const Qx3DViewManager* views) {
    QxWalkthroughAnimationSettings values;
    values.outputKind = form.outputKind;
    values.imageWidth = form.imageWidth;
    values.imageHeight = form.imageHeight;
    // A file name that cannot be converted to UTF-8 starts the dialog with an empty name.
    values.outputFile = convertToUtf8(form.outputFileName).value_or(std::string());
    QxWalkthroughAnimationSetupForm carrier(values, 0.0);
    // Without a view manager the client area counts as 0 by 0.
    const int clientWidth = views ? views->width() : 0;
    const int clientHeight = views ? views->height() : 0;
    QxWalkthroughMovieForm movie(carrier, clientWidth, clientHeight);
    movie.keepRatio = QxAnimationSetUpForm::ratioMatchesView(form.imageWidth, form.imageHeight,
                                                             clientWidth, clientHeight);
    // On cancel nothing has been written to the form yet, so it keeps all its values.
    if (!runWalkthroughMovieDlg(movie, &browseAnimationMovieFile, owner))
        return;
    // The dialog's values pass through the carrier first, because the form is filled from the
    // carrier below.
    movie.applyTo(carrier);
    form.outputKind = carrier.outputKind;
    form.imageWidth = carrier.imageWidth;
    form.imageHeight = carrier.imageHeight;
    // If the name cannot be converted back, the form keeps the one it had.
    form.outputFileName = convertToWide(carrier.outputFile).value_or(form.outputFileName);
}

} // namespace

void installAnimationOutputWindows(QWidget* dialogParent, Qx3DViewManager& views) {
    installAviMovieWriter();
    // The switch is installed only when the parent is the main frame; with another widget, or
    // null, the cast gives null and the step is skipped.
    if (auto* frame = dynamic_cast<CMainFrame*>(dialogParent)) {
        setAnimationCommandSwitch([frame](bool on) {
            frame->commandsEnabled = on;
            // Setting the flag alone does not refresh the commands, so their states are updated
            // right after it.
            frame->updateCommandStates();
        });
    }
    // The lambdas copy this pointer and not the reference, so the view manager itself is never
    // copied.
    const Qx3DViewManager* manager = &views;
    installAnimationSetUpDialog([dialogParent, manager](QxAnimationSetUpForm& form) {
        return runFullAnimationSetUpDlg(
            form,
            [manager](QxAnimationSetUpForm& f, QWidget* owner) {
                runAnimationMovieDetails(f, owner, manager);
            },
            dialogParent);
    });
}

void removeAnimationOutputWindows() {
    setAnimationCommandSwitch({});
    installAnimationSetUpDialog({});
    installMovieWriterMaker({});
}
