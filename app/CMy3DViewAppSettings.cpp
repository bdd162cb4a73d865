// The settings file "KalvenModeller.xml": the top level (root, version, the
// sections in their order, the view layout last), the save-state and
// exchange-file options, start-up's pre-read and the standard path.

#include "app/CMy3DViewApp.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxProfile.h"
#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"
#include "document/QxXmlDocument.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxExchangeOptions.h"
#include "figures/core/QxFigureServices.h"
#include "view/Qx3DViewManager.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>

namespace {

// Both written by buildSettingsXml and recognised by findSettingsContainer. If it changed, an
// existing file would be searched from its root, where SaveState is not found because it lies one
// level deeper, under ApplicationState.
constexpr const char* settingsRootName = "KalvenModeller";

// The sizes are compared first, which also keeps std::equal from running past the end of the
// shorter text. "kalvenmodeller" therefore matches settingsRootName, while a longer name starting
// with it does not.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::string_view other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               // The cast is needed because std::tolower is undefined for negative values, which a
               // signed char holds for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Text-bools under FileIO compare ignoring case.
void readFileIoBool(QxXmlElement parent, const char* name, bool& value) {
    readTextBool(parent, name, value, true);
}

} // namespace

// Appends the SaveState and FileIO sections. Apart from the IGES group, element names must stay
// the same as in readSaveStateAndFileIo: a name changed on one side alone makes that option stop
// surviving a restart.
void writeSaveStateAndFileIo(QxXmlElement container, const QxSettingsTargets& targets) {
    const CMy3DViewDoc& document = targets.document;
    const QxExchangeOptions& o = document.exchangeOptions;

    // Each addChild returns the new child, so the variable is the inner Preview element. SaveState
    // is written whatever the preview option says, and preReadMultiSample depends on finding it.
    QxXmlElement preview = container.addChild("SaveState").addChild("Preview");
    writeAttrBool(preview, "save", document.savePreview);

    QxXmlElement fileIo = container.addChild("FileIO");

    QxXmlElement dxf = fileIo.addChild("DXF");
    QxXmlElement dxfIn = dxf.addChild("Input");
    writeTextBool(dxfIn, "TopYtoZ", o.dxf.inputTopYtoZ);
    writeTextInt(dxfIn, "ArcType", o.dxf.inputArcType);
    writeTextReal(dxfIn, "ArcSegmentationAngle", o.dxf.inputArcSegmentationAngle, QxRealFormat::g9);
    QxXmlElement dxfOut = dxf.addChild("Output");
    writeTextBool(dxfOut, "TopZtoY", o.dxf.outputTopZtoY);
    writeTextBool(dxfOut, "WriteSDivSurfaceByLattice", o.dxf.outputSDivSurfaceByLattice);

    QxXmlElement dae = fileIo.addChild("DAE");
    QxXmlElement daeIn = dae.addChild("Input");
    writeTextBool(daeIn, "TopYtoZ", o.dae.inputTopYtoZ);
    writeTextBool(daeIn, "ReadPolygonsByTMesh", o.dae.inputPolygonsByTMesh);
    writeTextBool(daeIn, "MakeBlock", o.dae.inputMakeBlock);
    QxXmlElement daeOut = dae.addChild("Output");
    writeTextBool(daeOut, "TopZtoY", o.dae.outputTopZtoY);
    writeTextBool(daeOut, "WriteSDivSurfaceByLattice", o.dae.outputSDivSurfaceByLattice);

    QxXmlElement stl = fileIo.addChild("STL");
    writeTextBool(stl.addChild("Input"), "TopYtoZ", o.stl.inputTopYtoZ);
    QxXmlElement stlOut = stl.addChild("Output");
    writeTextBool(stlOut, "TopZtoY", o.stl.outputTopZtoY);
    writeTextBool(stlOut, "Binary", o.stl.outputBinary);
    writeTextBool(stlOut, "WriteSDivSurfaceByLattice", o.stl.outputSDivSurfaceByLattice);

    // The IGES group is written as "IGS" with "Unit" but read from "IGES"
    // with "UnitType": files of this program keep the IGES options as they
    // are, files carrying "IGES" set them.
    QxXmlElement igs = fileIo.addChild("IGS");
    writeTextBool(igs.addChild("Input"), "TopYtoZ", o.iges.inputTopYtoZ);
    QxXmlElement igsOut = igs.addChild("Output");
    writeTextBool(igsOut, "TopZtoY", o.iges.outputTopZtoY);
    writeTextInt(igsOut, "Unit", o.iges.outputUnit);
    writeTextBool(igsOut, "WriteSDivSurfaceByLattice", o.iges.outputSDivSurfaceByLattice);

    QxXmlElement threeDs = fileIo.addChild("ThreeDS");
    writeTextBool(threeDs.addChild("Input"), "TopYtoZ", o.threeDs.inputTopYtoZ);
    QxXmlElement threeDsOut = threeDs.addChild("Output");
    writeTextBool(threeDsOut, "TopZtoY", o.threeDs.outputTopZtoY);
    writeTextBool(threeDsOut, "WriteSDivSurfaceByLattice", o.threeDs.outputSDivSurfaceByLattice);

    QxXmlElement objIn = fileIo.addChild("OBJ").addChild("Input");
    writeTextBool(objIn, "TopYtoZ", o.obj.inputTopYtoZ);
    writeTextBool(objIn, "ReadPolygonsByTMesh", o.obj.inputPolygonsByTMesh);

    QxXmlElement wrl = fileIo.addChild("WRL");
    QxXmlElement wrlIn = wrl.addChild("Input");
    writeTextBool(wrlIn, "TopYtoZ", o.wrl.inputTopYtoZ);
    writeTextBool(wrlIn, "ReadPolygonsByTMesh", o.wrl.inputPolygonsByTMesh);
    QxXmlElement wrlOut = wrl.addChild("Output");
    writeTextBool(wrlOut, "TopZtoY", o.wrl.outputTopZtoY);
    writeTextBool(wrlOut, "WriteSDivSurfaceByLattice", o.wrl.outputSDivSurfaceByLattice);
}

// Applies the two sections to the document's options. A missing Preview element leaves savePreview
// as it was; only an existing one without a usable "save" turns it off.
void readSaveStateAndFileIo(QxXmlElement container, QxSettingsTargets& targets) {
    CMy3DViewDoc& document = targets.document;
    QxExchangeOptions& o = document.exchangeOptions;

    // An empty or missing "save" switches the preview off.
    if (const QxXmlElement preview = container.child("SaveState").child("Preview"))
        document.savePreview = readAttrBool(preview, "save").value_or(false);

    const QxXmlElement fileIo = container.child("FileIO");
    // Without FileIO every exchange option keeps its present value, although the preview option
    // above may already have changed.
    if (!fileIo)
        return;

    // The format groups are not tested one by one: a file may lack any of them, so the code relies
    // on child() and the read helpers accepting an empty element.
    const QxXmlElement dxf = fileIo.child("DXF");
    const QxXmlElement dxfIn = dxf.child("Input");
    readFileIoBool(dxfIn, "TopYtoZ", o.dxf.inputTopYtoZ);
    // The number goes through a local, so the option changes only when a value was really read;
    // the initial 0 is not a default that reaches it.
    long long arcType = 0;
    // Only 0 and 1 are let through: 7 becomes 1 and -3 becomes 0. Clamping comes before the cast,
    // while the value still has its full width.
    if (readTextInt(dxfIn, "ArcType", arcType))
        o.dxf.inputArcType = static_cast<int>(std::clamp(arcType, 0LL, 1LL));
    double arcAngle = 0.0;
    // The range keeps the angle above zero: a stored 0 becomes 0.1, and 720 becomes 180.
    if (readTextReal(dxfIn, "ArcSegmentationAngle", arcAngle))
        o.dxf.inputArcSegmentationAngle = std::clamp(arcAngle, 0.1, 180.0);
    const QxXmlElement dxfOut = dxf.child("Output");
    readFileIoBool(dxfOut, "TopZtoY", o.dxf.outputTopZtoY);
    readFileIoBool(dxfOut, "WriteSDivSurfaceByLattice", o.dxf.outputSDivSurfaceByLattice);

    const QxXmlElement dae = fileIo.child("DAE");
    const QxXmlElement daeIn = dae.child("Input");
    readFileIoBool(daeIn, "TopYtoZ", o.dae.inputTopYtoZ);
    readFileIoBool(daeIn, "ReadPolygonsByTMesh", o.dae.inputPolygonsByTMesh);
    readFileIoBool(daeIn, "MakeBlock", o.dae.inputMakeBlock);
    const QxXmlElement daeOut = dae.child("Output");
    readFileIoBool(daeOut, "TopZtoY", o.dae.outputTopZtoY);
    readFileIoBool(daeOut, "WriteSDivSurfaceByLattice", o.dae.outputSDivSurfaceByLattice);

    const QxXmlElement stl = fileIo.child("STL");
    readFileIoBool(stl.child("Input"), "TopYtoZ", o.stl.inputTopYtoZ);
    const QxXmlElement stlOut = stl.child("Output");
    readFileIoBool(stlOut, "TopZtoY", o.stl.outputTopZtoY);
    readFileIoBool(stlOut, "Binary", o.stl.outputBinary);
    readFileIoBool(stlOut, "WriteSDivSurfaceByLattice", o.stl.outputSDivSurfaceByLattice);

    const QxXmlElement iges = fileIo.child("IGES");
    readFileIoBool(iges.child("Input"), "TopYtoZ", o.iges.inputTopYtoZ);
    const QxXmlElement igesOut = iges.child("Output");
    readFileIoBool(igesOut, "TopZtoY", o.iges.outputTopZtoY);
    long long unit = 0;
    // Limited to 0, 1 or 2. Cast first, 4294967297 would typically shrink to a plausible 1;
    // clamped as long long it becomes 2.
    if (readTextInt(igesOut, "UnitType", unit))
        o.iges.outputUnit = static_cast<int>(std::clamp(unit, 0LL, 2LL));
    readFileIoBool(igesOut, "WriteSDivSurfaceByLattice", o.iges.outputSDivSurfaceByLattice);

    const QxXmlElement threeDs = fileIo.child("ThreeDS");
    readFileIoBool(threeDs.child("Input"), "TopYtoZ", o.threeDs.inputTopYtoZ);
    const QxXmlElement threeDsOut = threeDs.child("Output");
    readFileIoBool(threeDsOut, "TopZtoY", o.threeDs.outputTopZtoY);
    readFileIoBool(threeDsOut, "WriteSDivSurfaceByLattice", o.threeDs.outputSDivSurfaceByLattice);

    const QxXmlElement objIn = fileIo.child("OBJ").child("Input");
    readFileIoBool(objIn, "TopYtoZ", o.obj.inputTopYtoZ);
    readFileIoBool(objIn, "ReadPolygonsByTMesh", o.obj.inputPolygonsByTMesh);

    const QxXmlElement wrl = fileIo.child("WRL");
    const QxXmlElement wrlIn = wrl.child("Input");
    readFileIoBool(wrlIn, "TopYtoZ", o.wrl.inputTopYtoZ);
    readFileIoBool(wrlIn, "ReadPolygonsByTMesh", o.wrl.inputPolygonsByTMesh);
    const QxXmlElement wrlOut = wrl.child("Output");
    readFileIoBool(wrlOut, "TopZtoY", o.wrl.outputTopZtoY);
    readFileIoBool(wrlOut, "WriteSDivSurfaceByLattice", o.wrl.outputSDivSurfaceByLattice);
}

// Gives the element whose children are the settings sections. With the program's own root but no
// ApplicationState the result is empty, which callers must expect; preReadMultiSample then finds
// no SaveState and returns false.
QxXmlElement findSettingsContainer(QxXmlElement root) {
    if (root && equalsIgnoringCase(root.name(), settingsRootName))
        return root.child("ApplicationState");
    // Any other well-formed document is searched from its root.
    return root;
}

// Reads one value ahead of the full settings, because prepareProgram must choose the pixel format
// before any OpenGL window exists. It changes no option itself; the caller stores the result and
// sets it again after loadStartupSettings, whose reset clears it.
bool preReadMultiSample(const std::string& path) {
    QxXmlDocument xml;
    if (!xml.load(path))
        return false;
    const QxXmlElement container = findSettingsContainer(xml.root());
    // SaveState serves as the sign of a real settings file, since buildSettingsXml writes it every
    // time. A document without it counts as multisampling off, even if it has a DrawingSetting.
    if (!container.child("SaveState"))
        return false;
    bool multiSample = false;
    readTextBool(container.child("DrawingSetting"), "MultiSample", multiSample);
    return multiSample;
}

// The one place that forms the standard path. writeSettingsXml compares against this exact text,
// so another spelling of the same file is treated as a different file there.
std::string settingsFilePath() {
    return (settingsFolder() + QStringLiteral("/KalvenModeller.xml")).toStdString();
}

// prepareProgram asks this before anything is read: when the file is absent, the stored window
// layout is discarded as well.
bool settingsFileExists() {
    return QFileInfo::exists(QString::fromStdString(settingsFilePath()));
}

namespace {

// Builds the whole settings document in memory, for saving and for change detection alike. A
// setting not written here goes unnoticed by saveSettingsIfChanged, and a value that differs on
// every call, such as a time, would make each check look like a change.
void buildSettingsXml(QxXmlDocument& xml, const QxSettingsTargets& targets) {
    QxXmlElement root = xml.createRoot(settingsRootName);
    QxXmlElement version = root.addChild("Version");
    // The numbers are the program's own constants, not the profile's; readSettingsXml does not
    // check them before applying the sections.
    version.setAttribute("Major", formatInt(CMy3DViewApp::productMajor));
    version.setAttribute("Minor", formatInt(CMy3DViewApp::productMinor));
    QxXmlElement state = root.addChild("ApplicationState");
    writeSaveStateAndFileIo(state, targets);
    // Of the window states the render window and the camera windows: see
    // readSettingsXml.
    writeRenderWindowState(state, targets);
    writeMaterialWindowStates(state, targets);
    writeAnimationWindowState(state, targets);
    writeCameraWindows(state, targets);
    writeDrawingSettings(state, targets);
    writeEditSettings(state, targets);
    writeRenderSettings(state, targets);
}

} // namespace

// Brings the options to their start state and sets the baseline for saveSettingsIfChanged. It
// needs the document and the view manager, which prepareProgram makes earlier.
void CMy3DViewApp::loadStartupSettings() {
    // The reset comes before the file, so that options the file does not mention start from their
    // defaults.
    resetSettings();
    const std::string path = settingsFilePath();
    if (QFileInfo::exists(QString::fromStdString(path))) {
        readSettingsXml(path);
        // The baseline is taken from the options in effect, not from the file's text, and even
        // when reading failed. An ArcType of 7 is read as 1 and the baseline holds 1, so the
        // correction alone causes no rewrite.
        settingsTextWritten = currentSettingsText();
        return;
    }
    // On a first run the defaults are the baseline, so saveSettingsIfChanged creates no file until
    // some setting differs from them.
    settingsTextWritten = currentSettingsText();
    // First run. The material editor and the animation window, which this
    // branch would put in their first-run forms, do not exist in this
    // program yet; start-up shows the main window itself.
    if (viewManager != nullptr)
        viewManager->redraw(false);
}

// Writes without asking whether anything changed, and renews the baseline on success.
// writeSettingsBeforeNewProcess uses it so that a second program starts with the present settings.
bool CMy3DViewApp::saveSettings() {
    return writeSettingsXml(settingsFilePath());
}

// Applies a settings file to the live options, document and views. False means that the file could
// not be loaded or that the document or view manager is missing, and no option was touched; true
// does not promise that the file held any known section.
bool CMy3DViewApp::readSettingsXml(const std::string& path) {
    QxXmlDocument xml;
    if (!xml.load(path)) {
        if (viewManager != nullptr)
            viewManager->redraw(false);
        return false;
    }
    if (document == nullptr || viewManager == nullptr)
        return false;

    Qx3DViewManager& manager = *viewManager;
    QxSettingsTargets targets{getApplicationOptions(), *document, manager, this};
    const QxXmlElement container = findSettingsContainer(xml.root());
    // Starts as the present layout: if readDrawingSettings leaves it alone, the comparison at the
    // end finds no difference and the views are only redrawn.
    int layout = manager.getViewLayout();
    {
        // Drawing threads may run while the keys change view and engine
        // settings: they wait until everything is applied.
        const QxDrawingLock lock(&manager);
        // The section readers run under the lock, which ends with this block, before the panes are
        // refreshed and the layout is switched.
        readSaveStateAndFileIo(container, targets);
        // Window states: the render window, the material windows and the
        // animation editor.
        readRenderWindowState(container, targets);
        readMaterialWindowStates(container, targets);
        readAnimationWindowState(container, targets);
        readCameraWindows(container, targets);
        readDrawingSettings(container, targets, layout);
        readEditSettings(container, targets);
        readRenderSettings(container, targets);
    }
    // "TransparentWindow" reaches the floating panes.
    refreshFloatingPaneTranslucency();
    // The layout last. Only the four layout codes are applied: any other
    // code would leave the program without a view.
    if (layout != manager.getViewLayout() && layout >= 1 && layout <= 4)
        manager.setViewLayout(layout);
    else
        manager.redraw(false);
    return true;
}


// Saves the present settings under any path. The result is false when the document or view manager
// is missing or the save fails; the baseline then stays, so a later saveSettingsIfChanged still
// sees the difference and tries again.
bool CMy3DViewApp::writeSettingsXml(const std::string& path) {
    if (document == nullptr || viewManager == nullptr)
        return false;
    const QxSettingsTargets targets{getApplicationOptions(), *document, *viewManager, this};
    QxXmlDocument xml;
    buildSettingsXml(xml, targets);
    if (!xml.save(path))
        return false;
    // Only the standard file moves the baseline. A copy written elsewhere leaves it alone, since
    // the standard file does not yet hold these settings.
    if (path == settingsFilePath())
        settingsTextWritten = xml.toString();
    return true;
}

// The text that a save would produce now, made without touching the disk. It is empty when the
// document or view manager is missing, so callers must not take it for real settings then.
std::string CMy3DViewApp::currentSettingsText() {
    if (document == nullptr || viewManager == nullptr)
        return {};
    const QxSettingsTargets targets{getApplicationOptions(), *document, *viewManager, this};
    QxXmlDocument xml;
    buildSettingsXml(xml, targets);
    return xml.toString();
}

// Compares complete texts, so a setting changed and then changed back causes no write. The null
// checks must come first: without them the empty text of currentSettingsText would look like a
// change.
void CMy3DViewApp::saveSettingsIfChanged() {
    if (document == nullptr || viewManager == nullptr || currentSettingsText() == settingsTextWritten)
        return;
    saveSettings();
}
