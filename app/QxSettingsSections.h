#pragma once
// The settings file's sections: each writes its element tree in the file's
// order and reads it back by the file's rules. The top level (declaration,
// root, "Version", "ApplicationState", the order of the sections, the view
// layout last) is CMy3DViewApp::readSettingsXml / writeSettingsXml.

#include "document/QxXmlDocument.h"

#include <QRect>
#include <QSize>

class CMy3DViewApp;
class CMy3DViewDoc;
class Qx3DViewManager;
struct QxApplicationOptions;

// Everything the sections read and write.
struct QxSettingsTargets {
    QxApplicationOptions& options;
    CMy3DViewDoc& document;
    Qx3DViewManager& manager;
    // For setAutoSaveEnabled and layoutReset; null in tests that have none
    // (the option is then stored directly).
    CMy3DViewApp* app = nullptr;
};

// "SaveState" and "FileIO" (CMy3DViewAppSettings.cpp).
void writeSaveStateAndFileIo(QxXmlElement container, const QxSettingsTargets& targets);
void readSaveStateAndFileIo(QxXmlElement container, QxSettingsTargets& targets);
// "DrawingSetting" (QxSettingsDrawing.cpp). The reader leaves "ViewMode" in
// `layout` (unchanged when missing) for the caller to apply last.
void writeDrawingSettings(QxXmlElement container, const QxSettingsTargets& targets);
void readDrawingSettings(QxXmlElement container, QxSettingsTargets& targets, int& layout);
// "EditSetting" with "ColorSetting" (QxSettingsEditing.cpp). The reader also
// applies the values that hold when their elements are missing (undo
// history unlimited with 20, camera-window maximum 5).
void writeEditSettings(QxXmlElement container, const QxSettingsTargets& targets);
void readEditSettings(QxXmlElement container, QxSettingsTargets& targets);
// "RenderingSetting" (QxSettingsRendering.cpp), from and to the view
// manager's render settings.
void writeRenderSettings(QxXmlElement container, const QxSettingsTargets& targets);
void readRenderSettings(QxXmlElement container, QxSettingsTargets& targets);
// "CameraWindows" (QxSettingsCameraWindows.cpp): the state of every shown
// camera window; the reader sets the windows the frame's panes already hold.
void writeCameraWindows(QxXmlElement container, const QxSettingsTargets& targets);
void readCameraWindows(QxXmlElement container, QxSettingsTargets& targets);

// "RenderingWindowState" (QxSettingsRenderWindow.cpp): the render window's
// visibility, maximized state and place; nothing without a render window.
void writeRenderWindowState(QxXmlElement container, const QxSettingsTargets& targets);
void readRenderWindowState(QxXmlElement container, QxSettingsTargets& targets);
// The material list's preview mode and the material editor's effect part;
// a layout reset forces preview mode on and the effect part off.
void writeMaterialWindowStates(QxXmlElement container, const QxSettingsTargets& targets);
void readMaterialWindowStates(QxXmlElement container, QxSettingsTargets& targets);
// "FullAnimationWindowState" (QxSettingsAnimationWindow.cpp): the animation
// editor's full or compact state.
void writeAnimationWindowState(QxXmlElement container, const QxSettingsTargets& targets);
void readAnimationWindowState(QxXmlElement container, QxSettingsTargets& targets);
// The place the reader gives a window that is not maximized: left and top
// kept 100 pixels inside the screen (not below 0), width and height at
// least 100.
QRect renderWindowRectFromSettings(int left, int top, int right, int bottom, QSize screen);

// The container of a loaded document: ApplicationState under a root named
// "KalvenModeller" (any case), otherwise the root itself; null when the
// root is KalvenModeller without ApplicationState.
QxXmlElement findSettingsContainer(QxXmlElement root);
// Start-up's pre-read: on only with a "SaveState" element and
// DrawingSetting/MultiSample exactly "true".
bool preReadMultiSample(const std::string& path);
// The standard file in the settings folder (the folder created).
std::string settingsFilePath();
bool settingsFileExists();
