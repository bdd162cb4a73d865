#pragma once
// The program's one application object: start-up and shut-down, the
// application's own options (the process-wide QxApplicationOptions record
// plus the few fields below), the settings file and profile, and the small
// services many parts call (last folder, light query).
//
// Tests build one without a main window: they set `document` and
// `viewManager` to their own objects and leave `mainFrame` null; every call
// that needs the frame checks it.
//
// Owners of the member groups: each group's bodies live in the .cpp named in
// its heading.

#include "app/QxOpenGLProbe.h"
#include "app/QxProfile.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class QxApiContext;
class QxApiFrameServices;
class QxApiManagerServices;
class CMy3DViewAppHooks;
class CMy3DViewDoc;
class Qx3DViewManager;
class QxQtDocumentPrompts;
class QxQtJapaneseTexts;

// The program's box for a shortage that ended start-up (no parent window).
void showStartupShortageBox(const std::u16string& message);

class CMy3DViewApp {
public:
    // The running program's version (2.8), written to the profile and the
    // settings file.
    static constexpr int productMajor = 2;
    static constexpr int productMinor = 8;

    // Registers itself as the program-wide application object (the last one
    // constructed; the destructor unregisters it).
    CMy3DViewApp();
    ~CMy3DViewApp();
    CMy3DViewApp(const CMy3DViewApp&) = delete;
    CMy3DViewApp& operator=(const CMy3DViewApp&) = delete;

    // ==== Start-up and shut-down (CMy3DViewAppStartup.cpp) ====
    // The whole start-up with the files named on the command line (Qt's own
    // options already removed), each one path. False ends the program before
    // any window is shown: the display was refused, or memory or threads ran
    // out before the files are opened (what was made is taken down). A
    // message has said which.
    bool InitInstance(const std::vector<std::string>& paths);
    // Steps 1-13: everything up to the shown main window; false when the
    // display was refused.
    bool prepareProgram(const std::vector<std::string>& paths);
    // The shortage that ended start-up: in a box (startupShortageBox) when the
    // memory for one can be had, else on standard error, else not at all.
    void reportStartupShortage(const char16_t* message) noexcept;
    // After the main window has closed: releases what start-up made; the
    // process's exit status.
    int ExitInstance();
    // Start-up step 14: the first path opened as the document, the others
    // merged, the current eye position applied. Memory or threads running
    // out is said and the program goes on with what the open left.
    void openCommandLineFiles(const std::vector<std::string>& paths);
    // Its steps: 1-2 (the read and the merges) and 3-6 (the document shown).
    void readCommandLineFiles(const std::vector<std::string>& paths);
    void showCommandLineDocument();
    // Start-up step 15: the extension interface's context, then every
    // extension's initialisation. Memory or threads running out is said
    // (as for steps 1-13), the extensions whose kmc_init did not run are
    // unloaded (all of them when the context could not be made), and the
    // program goes on with its window and document.
    void startExtensions();
    // The main window's title: the document's file name (or "無題") and
    // " - KalvenModeller".
    void updateMainWindowTitle();
    // "/a/b" and "/a/b/" both give "/a/b/".
    void setLastFolder(const std::string& folder);
    // The light query of the plug-in host (materials/plugins/QxPluginHostState.h,
    // where the preview light lives; the spot-size reference lives in the
    // render scene context, render/engine/QxRenderSceneContext.h). n lights;
    // the arrays (n x 3 colours, n x 3 vectors towards the light, n x 3 unit
    // directions, n parallel bytes) are new[]-allocated (null when n is 0)
    // and freed with releaseLightData.
    int getLightsAtPoint(const float point[3], float** colours, float** vectors,
                         float** directions, char** parallel) const;
    static void releaseLightData(float* colours, float* vectors, float* directions,
                                 char* parallel);
    // Figure type codes 0 … 23 not in `except`, ascending.
    static std::vector<int> figureTypesExcept(const std::vector<int>& except);

    // ==== Options, reset, workspace, settings commands (CMy3DViewAppOptions.cpp) ====
    // prepareWorkspace: last folder, value-range texts, the editing views,
    // the world system bound, the render window (hidden, centred), the
    // animation output size 320 × 240.
    void prepareWorkspace();
    // Every option of the reset to its default (the view lock held).
    void resetSettings();
    // Auto-save on or off; restarts or kills the frame's timer.
    void setAutoSaveEnabled(bool on);
    // 33061, 33722, 33720.
    void onResetAllSettings();
    void onImportSettings();
    void onExportSettings();

    // ==== Settings file (CMy3DViewAppSettings.cpp) ====
    // The reset, then the standard file read over the defaults (the first-run
    // branch when it is missing).
    void loadStartupSettings();
    // Writes the standard file (the folder created); false on failure.
    bool saveSettings();
    // Reads `path` over the current options; false (nothing changed, views
    // redrawn) when the file cannot be loaded.
    bool readSettingsXml(const std::string& path);
    // Writes the current options to `path` through a temporary file in the
    // same folder; false leaves any old file whole.
    bool writeSettingsXml(const std::string& path);
    // Writes the standard file when the options differ from what was last
    // read or written, so that a crash loses no option changed before it.
    void saveSettingsIfChanged();
    // The text writeSettingsXml would write now.
    std::string currentSettingsText();

    // ==== Crash recovery (CMy3DViewAppRecovery.cpp) ====
    // Offers the backups of a crashed run once no load or dialog is running.
    void scheduleAutosaveRecoveryOffer();

    // ---- Fields ----
    QxApplicationOptions& options() { return getApplicationOptions(); }

    CMy3DViewDoc* document = nullptr;
    Qx3DViewManager* viewManager = nullptr;
    CMainFrame* mainFrame = nullptr;
    // Document prompts with Qt (parent: the main frame), owned.
    std::unique_ptr<QxQtDocumentPrompts> prompts;

    bool hasCommandLineFiles = false;
    bool creatingFirstDocument = false;
    int productMajorVersion = productMajor;
    int productMinorVersion = productMinor;
    // The stored profile came from a newer program: the settings reader
    // forces the tool-window states.
    bool layoutReset = false;
    // The profile came from a program older than 2.4 (or a first run).
    bool toolBarsOutdated = false;
    // The pre-read "MultiSample" of the settings file (start-up step 9).
    bool earlyMultiSample = false;
    // False when this computer cannot draw the editing views with higher
    // quality: the environment sheet then offers no choice.
    bool multiSampleAvailable = true;
    // Folder where file dialogs start, always ending in "/".
    std::string lastFolder;
    // The recent-file list of the profile (loaded at start-up).
    QxRecentFileList recentFiles;
    // The start-up check of the display (tests replace it).
    QxOpenGLProbeFindings (*openGLProbe)() = &probeOpenGL;
    // The box that says start-up ran out of memory or threads (tests record
    // the message instead).
    void (*startupShortageBox)(const std::u16string& message) = &showStartupShortageBox;
    // Minutes counted by the frame's one-minute timer.
    int autoSaveMinuteCount = 0;
    // The settings file's text as last read or written by this run.
    std::string settingsTextWritten;
    bool recoveryOfferScheduled = false;
    // Set while the program's event loop runs (runProgramEventLoop): the main
    // window's close ends it. Tests that drive the objects without it close
    // the window only.
    bool quitsWithMainWindow = false;

    // Objects start-up makes and ExitInstance releases.
    std::unique_ptr<CMy3DViewDoc> ownedDocument;
    std::unique_ptr<CMainFrame> ownedFrame;
    // Qt's own texts in Japanese, installed first thing at start-up.
    std::unique_ptr<QxQtJapaneseTexts> qtTexts;
    // The figure layers' hooks and attribute dialog runners (released first).
    std::unique_ptr<CMy3DViewAppHooks> hooks;
    // The extension interface's context (made once the main window is shown
    // and the command-line files are loaded) and its main-window services.
    std::unique_ptr<QxApiFrameServices> apiFrameServices;
    std::unique_ptr<QxApiContext> apiContext;
    // The render window and the animation editor as the extension interface
    // reaches them.
    std::unique_ptr<QxApiManagerServices> apiManagerServices;
};

// The program-wide application object; null when none exists.
CMy3DViewApp* getApp();
