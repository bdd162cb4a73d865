// Start-up and shut-down of the program, and the files named on its command
// line.

#include "app/CMy3DViewApp.h"

#include "api/QxApiContext.h"
#include "api/QxExtensionList.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewAppHooks.h"
#include "app/CMy3DViewAppPlugins.h"
#include "app/Qx3DViewVisualManager.h"
#include "app/QxApplicationState.h"
#include "app/QxDesktopComposition.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxMainWindowManagerServices.h"
#include "app/QxOpenGLProbe.h"
#include "app/QxProfile.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/QxSettingsSections.h"
#include "app/QxShellHelpers.h"
#include "app/QxVersionNotice.h"
#include "app/dialogs/QxQtJapaneseTexts.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxUpdateBracket.h"
#include "document/QxViewpoint.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxDialogMessage.h"
#include "view/QxGLViewEngine.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The main window as the extension interface hands it out.
class QxMainWindowApiServices final : public QxApiFrameServices {
public:
    explicit QxMainWindowApiServices(CMainFrame& window) : frame(window) {}
    void* mainWindowHandle() override { return static_cast<QWidget*>(&frame); }
    void setStatusMessage(const std::u16string& text) override { frame.setStatusMessage(text); }
    bool acceleratorsEnabled() override { return applicationState().acceleratorEnabled; }
    void setAcceleratorsEnabled(bool on) override { applicationState().acceleratorEnabled = on; }

private:
    CMainFrame& frame;
};

// The main window's size before it is maximised (and its size where no
// window manager maximises it).
constexpr int defaultFrameWidth = 1200;
constexpr int defaultFrameHeight = 800;

const QString programTitle = QStringLiteral("KalvenModeller");

// A new program started for dropped files reads the settings file and the
// pane layout: both are written first.
void writeSettingsBeforeNewProcess() {
    CMy3DViewApp* app = getApp();
    if (app == nullptr) {
        return;
    }
    app->saveSettings();
    if (app->mainFrame != nullptr) {
        const std::unique_ptr<QSettings> profile = openProfile();
        app->mainFrame->savePaneLayout(*profile);
        app->mainFrame->saveWorkspaceState(*profile);
    }
}

// The selection record of a joint's figures that become selection-locked:
// it deselects them now and selects them again on undo.
QxUndoRecord* makeJointSelectionRecord(QxDocumentServices& services,
                                       const std::vector<int>& positions) {
    auto* document = dynamic_cast<CMy3DViewDoc*>(&services);
    if (document == nullptr) {
        return nullptr;
    }
    auto record = std::make_unique<QxSelectionUndoRecord>(document);
    const std::vector<std::uint32_t> indices(positions.begin(), positions.end());
    if (!record->setFigures(indices, false)) {
        return nullptr;
    }
    return record.release();
}

// Runs `step`; the message of the memory or the threads running out in it,
// else null (any other failure goes on).
template <class Step> const char16_t* shortageIn(Step&& step) {
    try {
        step();
        return nullptr;
    } catch (const std::bad_alloc&) {
        return outOfMemoryMessage;
    } catch (const std::system_error& error) {
        if (!isThreadShortage(error))
            throw;
        return threadShortageMessage;
    }
}

// The memory a message box is shown with: Qt's widgets cannot report their
// own allocations failing, so the box is shown only when this much can be
// had.
constexpr std::size_t shortageBoxRoom = std::size_t{1} << 20;

// Shows the refusal of an unsuitable display (OK only).
void showOpenGLRefusal() {
    QMessageBox box(QMessageBox::Warning, programTitle,
                    QString::fromStdU16String(openGLRefusalMessage), QMessageBox::Ok);
    box.exec();
}

} // namespace

void showStartupShortageBox(const std::u16string& message) {
    QMessageBox::critical(nullptr, programTitle, QString::fromStdU16String(message));
}

bool CMy3DViewApp::InitInstance(const std::vector<std::string>& paths) {
    // Start-up runs outside the event loop's guard: the memory or the threads
    // running out in steps 1-13 takes down what they made (ExitInstance), is
    // said, and ends the program (false); nothing is saved, and a crashed
    // run's backups stay for the next start.
    bool prepared = false;
    const char16_t* shortage = shortageIn([&] { prepared = prepareProgram(paths); });
    if (shortage != nullptr) {
        ExitInstance();
        reportStartupShortage(shortage);
        return false;
    }
    if (!prepared) {
        return false;
    }

    // Step 14.
    if (hasCommandLineFiles) {
        openCommandLineFiles(paths);
    }
    // Step 15. Step 16: the bars of an outdated profile already have their
    // default layout (see step 10).
    startExtensions();
    return true;
}

void CMy3DViewApp::startExtensions() {
    if (mainFrame == nullptr || document == nullptr) {
        return;
    }
    // The window and the document exist: the memory or the threads running
    // out here is said and the program goes on. An extension whose kmc_init
    // did not run is unloaded, so that no command and no close calls into
    // it; without the whole context no extension can reach the program and
    // none is initialised.
    QxExtensionList& extensions = mainFrame->extensions();
    const char16_t* shortage = shortageIn([&] {
        apiFrameServices = std::make_unique<QxMainWindowApiServices>(*mainFrame);
        apiContext = std::make_unique<QxApiContext>(*document, viewManager, apiFrameServices.get());
        apiManagerServices =
            std::make_unique<QxMainWindowManagerServices>(*mainFrame, *viewManager);
        apiContext->managerServices = apiManagerServices.get();
    });
    if (shortage != nullptr) {
        apiContext.reset();
        apiManagerServices.reset();
        apiFrameServices.reset();
        extensions.unloadFrom(0);
    } else {
        shortage = shortageIn([&] { mainFrame->initExtensions(); });
        if (shortage != nullptr)
            extensions.unloadFrom(extensions.initialisedCount());
    }
    if (shortage == nullptr) {
        return;
    }
    // The menu without the unloaded commands; where even that cannot be
    // had, their items find no extension any more.
    shortageIn([&] { mainFrame->buildExtensionMenu(); });
    reportStartupShortage(shortage);
}

void CMy3DViewApp::reportStartupShortage(const char16_t* message) noexcept {
    void* room = ::operator new(shortageBoxRoom, std::nothrow);
    if (room != nullptr) {
        ::operator delete(room);
        bool shown = false;
        try {
            shown = startupShortageBox != nullptr &&
                    shortageIn([&] { startupShortageBox(message); }) == nullptr;
        } catch (...) {
        }
        if (shown) {
            return;
        }
    }
    // Standard error needs no memory; when even that fails nothing is said.
    const char* text = std::u16string_view(message) == outOfMemoryMessage
                           ? "KalvenModeller: メモリが不足しています。\n"
                           : "KalvenModeller: スレッドが不足しています。\n";
    std::fputs(text, stderr);
}

bool CMy3DViewApp::prepareProgram(const std::vector<std::string>& paths) {
    // Qt's own texts (standard buttons, file dialogs) in Japanese before any
    // window exists, the refusal below included.
    if (!qtTexts) {
        qtTexts = std::make_unique<QxQtJapaneseTexts>();
        qtTexts->install();
    }
    // Steps 1-2: a display that can draw the views, before anything else.
    if (!isOpenGLSuitable(openGLProbe())) {
        showOpenGLRefusal();
        return false;
    }
    removeStaleDumpFile();
    connectControlsHooks();
    // Plug-ins are found on the first lookup, which may be the document
    // reader's.
    installPluginHost();

    // Step 4: without a settings file the stored window layout goes too.
    if (!settingsFileExists()) {
        CMainFrame::discardWorkspaceState(*openProfile());
    }
    // Step 5: each argument is one path (the shell has split and unquoted them).
    hasCommandLineFiles = !paths.empty();

    // Steps 7-8: the profile's version rule and the recent-file list.
    {
        const std::unique_ptr<QSettings> profile = openProfile();
        productMajorVersion = productMajor;
        productMinorVersion = productMinor;
        const QxProfileVersionResult version =
            applyProfileVersionRule(*profile, productMajorVersion, productMinorVersion);
        layoutReset = version.layoutReset;
        toolBarsOutdated = version.toolBarsOutdated;
        recentFiles.load(*profile);
    }

    // Step 9: the multisample choice must be known before any OpenGL window.
    earlyMultiSample = preReadMultiSample(settingsFilePath());
    options().doubleBuffer = true;
    options().multiSample = earlyMultiSample;
    multiSampleAvailable = findMultisamplePixelFormat() > 0;

    // Step 10: document, view manager and main window, in this order. While
    // they are made, an open through the shell only notes the request.
    creatingFirstDocument = true;
    options().processingCommandLine = true;
    ownedDocument = std::make_unique<CMy3DViewDoc>();
    document = ownedDocument.get();
    auto manager = std::make_unique<Qx3DViewManager>(document);
    viewManager = manager.get();
    // Floating panes can be translucent only with composition at start-up.
    setCompositionAtStart(isDwmCompositionEnabled());
    ownedFrame = std::make_unique<CMainFrame>(*this, *document, std::move(manager));
    mainFrame = ownedFrame.get();
    installVisualManager(*mainFrame);
    prompts = std::make_unique<QxQtDocumentPrompts>(mainFrame);
    prompts->setStatusHandler([frame = mainFrame](const QString& text) {
        frame->setStatusMessage(text.toStdU16String());
    });
    document->setPrompts(prompts.get());
    // The untitled document's backups are locked like a named one's: a
    // crashed untitled run's backups are found and kept.
    document->setPathName(document->pathName());
    // The window's placement and docking layout of the last run, loaded with
    // the frame (gone when step 4 or the version rule discarded them). A
    // profile whose bars are outdated keeps the frame's default layout, the
    // bars' resource layout (step 16).
    const bool workspaceRestored =
        !toolBarsOutdated && mainFrame->restoreWorkspaceState(*openProfile());
    // Once per start: whether the server names a newer version.
    startVersionCheck(*mainFrame);
    updateMainWindowTitle();
    options().processingCommandLine = false;
    options().openRequestedDuringCommandLine = false;
    creatingFirstDocument = false;

    // Step 11: copied figures travel under kalvenClipboardFormat; the
    // clipboard needs no registration here.
    setNewProcessPreLaunchHook(&writeSettingsBeforeNewProcess);
    setJointSelectionRecordFactory(&makeJointSelectionRecord);
    hooks = std::make_unique<CMy3DViewAppHooks>(*document, *viewManager, mainFrame);

    // Step 12: the editing views, every option reset, the settings file read.
    prepareWorkspace();
    // Every editing view gets its OpenGL context now, hidden or not (with the
    // multisample choice of step 9): a context made only at a view's first
    // show would drop the fit that the first draw-list rebuild gave it, and
    // the views of the four-view layout would open empty.
    // A view that finds no thread to draw on tries again when it is next
    // shown or painted; the shortage is said once for all of them.
    bool viewsShortOfThreads = false;
    for (const auto& view : viewManager->views()) {
        if (!view->createEngineContext() && view->isEngineShortOfThreads())
            viewsShortOfThreads = true;
    }
    if (viewsShortOfThreads)
        showDialogMessage(mainFrame, QString::fromStdU16String(threadShortageMessage));
    loadStartupSettings();

    // Step 13: the reset cleared multisampling and the file does not restore it.
    options().multiSample = earlyMultiSample;
    if (!workspaceRestored) {
        mainFrame->resize(defaultFrameWidth, defaultFrameHeight);
    }
    mainFrame->showMaximized();
    return true;
}

int CMy3DViewApp::ExitInstance() {
    // Also what a start-up that ran short had made, in any state (each owner
    // may be empty); a second call finds nothing left.
    options().processingCommandLine = false;
    options().openRequestedDuringCommandLine = false;
    creatingFirstDocument = false;
    setNewProcessPreLaunchHook(nullptr);
    setJointSelectionRecordFactory(nullptr);
    hooks.reset();
    // The frame first: its views end their drawing threads while the document
    // still exists.
    ownedFrame.reset();
    mainFrame = nullptr;
    viewManager = nullptr;
    // The windows are gone: no extension runs any more. Handles an extension
    // kept are left alone.
    apiContext.reset();
    apiFrameServices.reset();
    apiManagerServices.reset();
    ownedDocument.reset();
    document = nullptr;
    prompts.reset();
    // No document or view uses a plug-in any more; Qt still runs.
    removePluginHost();
    return 0;
}

void CMy3DViewApp::updateMainWindowTitle() {
    if (mainFrame == nullptr || document == nullptr) {
        return;
    }
    const std::string& path = document->pathName();
    const QString name = path.empty() ? QString::fromStdU16String(CMy3DViewDoc::untitledName)
                                      : QFileInfo(QString::fromStdString(path)).fileName();
    mainFrame->setWindowTitle(name + QStringLiteral(" - ") + programTitle);
}

void CMy3DViewApp::openCommandLineFiles(const std::vector<std::string>& paths) {
    if (paths.empty() || document == nullptr) {
        return;
    }
    // Start-up runs outside the event loop's guard: the memory or the threads
    // running out here is said, and the program goes on with what the steps
    // left (the open and each import take their own part back). The views
    // are brought up to date after a failed read too, so that the document
    // they show always has its default material.
    const char16_t* shortage = shortageIn([&] { readCommandLineFiles(paths); });
    const char16_t* shown = shortageIn([&] { showCommandLineDocument(); });
    if (shortage == nullptr)
        shortage = shown;
    if (shortage != nullptr && document->prompts() != nullptr) {
        // Saying it needs a little memory of its own; without that the
        // program still goes on.
        shortageIn([&] { document->prompts()->showError(shortage); });
    }
}

void CMy3DViewApp::readCommandLineFiles(const std::vector<std::string>& paths) {
    CMy3DViewDoc& doc = *document;
    Qx3DViewManager* views = viewManager;

    // 1. The first path is opened as the document. The new document holds
    // nothing but its default material, which goes with the clear.
    {
        // Made absolute, so that the document's path and its recent entry stay
        // valid whatever the working folder is later; the name's copy is made
        // before the document changes, so that a read document always gets it.
        const QFileInfo firstFile(QString::fromStdString(paths.front()));
        const std::string first = firstFile.absoluteFilePath().toStdString();
        std::string name = first;
        QxUpdateBracket bracket(views);
        doc.clearDocument();
        doc.wholeDocumentRead = true;
        if (openDocumentWithProgress(first, doc, true)) {
            // Only a document that was read takes the file's name: a failed one
            // stays untitled, so a later save cannot overwrite the file it names.
            doc.setPathName(std::move(name));
            recentFiles.add(first);
            recentFiles.save(*openProfile());
            setLastFolder(firstFile.absolutePath().toStdString());
        }
    }

    // 2. Every further path is merged as if dropped.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        importFileWithUndo(paths[i], doc);
    }
}

void CMy3DViewApp::showCommandLineDocument() {
    CMy3DViewDoc& doc = *document;
    Qx3DViewManager* views = viewManager;
    // 3-4. Default material when none came, then every view rebuilds.
    doc.resetMaterials();
    doc.raiseAllRefreshFlags();
    updateMainWindowTitle();
    // Save, Undo and the selection commands follow the loaded document.
    if (mainFrame != nullptr) {
        mainFrame->updateCommandStates();
    }
    if (views == nullptr) {
        return;
    }
    views->updateBackgroundImage();

    // 5. The first eye position marked for opening sets the main view.
    const QxViewpoint* opening = nullptr;
    for (const auto& eye : doc.getEyePositions()) {
        if (eye->openWithDocument) {
            opening = eye.get();
            break;
        }
    }
    if (opening != nullptr) {
        views->fitToBox(opening->getViewBox().data());
        doc.selectUserCoordinateSystem(opening->coordinateSystem, true);
        views->applyViewpointToMainCamera(*opening);
        views->set3DViewAngles(opening->viewAngle1, opening->viewAngle2, opening->viewAngle3,
                               false);
    }
    // 6.
    views->resetViewRanges(opening != nullptr);
    views->redraw(false);
}
