/*
 * Turns the state of the running program into a map from names to texts, so that a later map can
 * be compared with it entry by entry. observe() lets one function each fill in the document, the
 * views and the main frame, then adds the clipboard and the settings. ValueText formats most
 * values, while bulky data such as vertices, clipboard contents and the settings file is reduced
 * to a hash. differences() then gives the names whose text changed, appeared or vanished. The
 * names share one map, so a new one must not repeat an existing one, or it overwrites that value.
 */
#pragma once
// What a user (or the next command) could notice of the running program, as
// named text values: the current mouse operation, the history, every
// figure's kind, shape, visibility and selection, the document's lists and
// flags, the views' cameras and display switches, the ticked commands, the
// panes and other windows shown, the clipboard, the status bar, the window
// title and the settings the program would write. Two observations are
// compared by name; the names that differ say what a command changed.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QMimeData>
#include <QString>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>
#include <QWhatsThis>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace commandWalk {

using Observation = std::map<std::string, std::string>;

// FNV-1a over bytes, continued from `hash`.
inline std::uint64_t hashBytes(const void* data, std::size_t size,
                               std::uint64_t hash = 1469598103934665603ull) {
    // Passing an earlier result as `hash` chains several blocks into one value. With a size of 0
    // the hash comes back unchanged, and `data` is not read.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

inline std::string utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// Values joined with blanks, doubles with nine digits.
class ValueText {
public:
    // These are nine significant digits: 1.0000000001 is written as 1, so a smaller change than
    // that goes unnoticed in values written this way.
    ValueText() { out_.precision(9); }
    // Returning a reference allows a whole chain on a temporary ValueText, with str() called on it
    // before the statement ends. The blank after each value keeps 1 and 23 apart from 12 and 3.
    template <typename T> ValueText& operator<<(const T& value) {
        out_ << value << ' ';
        return *this;
    }
    // A point is written as one value with commas, for example "1,2,3 ".
    ValueText& operator<<(const Qx3DPoint& p) {
        out_ << p.x << ',' << p.y << ',' << p.z << ' ';
        return *this;
    }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

inline std::string describeFigure(QxModelFigure& figure) {
    std::vector<Qx3DPoint> vertices;
    figure.getVertices(vertices);
    // The raw bytes are hashed, so even a change too small for nine digits shows, and so does 0.0
    // turning into -0.0. Vertices in another order give another hash as well.
    std::uint64_t shape = hashBytes(vertices.data(), vertices.size() * sizeof(Qx3DPoint));
    const std::size_t count = vertices.size();
    shape = hashBytes(&count, sizeof count, shape);
    ValueText text;
    text << "type" << figure.getType() << "serial" << figure.getSerial() << "visible"
         << figure.isVisible() << "selected" << figure.isSelected() << "parts"
         << figure.arePartsSelected() << "shape" << shape;
    // The material and group names are added only when there is one, so giving a figure a material
    // or taking it away changes its text.
    if (QxMaterial* material = figure.getMaterial())
        text << "material" << utf8(material->name);
    if (QxGroupNode* group = figure.getGroup())
        text << "group" << utf8(group->name);
    return text.str();
}

inline void observeDocument(CMy3DViewDoc& doc, Observation& out) {
    auto& figures = doc.getFigureList();
    out["figures"] = std::to_string(figures.size());
    // Figures are named by their place in the list. If the first of three is deleted, "figure 0"
    // and "figure 1" take over the texts of their successors and "figure 2" vanishes, so all three
    // names are reported along with "figures".
    for (std::size_t i = 0; i < figures.size(); ++i)
        out["figure " + std::to_string(i)] = describeFigure(*figures[i]);
    {
        // All groups share one value: a change in any of them is reported as "groups", without
        // saying which one. The same holds for the parts, materials and textures below.
        ValueText groups;
        for (QxGroupNode* group : doc.getGroupList()) {
            groups << utf8(group->name) << group->getKind() << group->isBone << group->position
                   << group->selectionLocked << group->ikLocked;
            // The number of values is not written separately, but a value more or less still
            // changes the text.
            for (double value : group->values)
                groups << value;
        }
        out["groups"] = groups.str();
    }
    {
        ValueText parts;
        for (QxPart* part : doc.getPartList())
            parts << utf8(part->name) << part->figures.size();
        out["parts"] = parts.str();
    }
    {
        ValueText materials;
        for (QxMaterial* material : doc.getMaterialList())
            materials << utf8(material->name) << material->getDiffuse();
        out["materials"] = materials.str();
    }
    {
        ValueText textures;
        for (QxTexture* texture : doc.getTextureList())
            textures << utf8(texture->name);
        out["textures"] = textures.str();
    }
    {
        ValueText eyes;
        for (const auto& eye : doc.getEyePositions())
            eyes << utf8(eye->name);
        out["eye positions"] = eyes.str();
        ValueText systems;
        for (const auto& system : doc.getUserCoordinateSystems())
            systems << utf8(system->name);
        // The current index belongs to this value, so switching to another system is reported even
        // when the list stays the same.
        systems << "current" << doc.getCurrentUserCoordinateSystemIndex();
        out["coordinate systems"] = systems.str();
    }
    QxUndoHistory& history = doc.undoHistory();
    out["history"] = (ValueText() << "count" << history.count() << "position"
                                  << history.position() << "enabled" << history.isEnabled())
                         .str();
    out["modified"] = doc.isModified() ? "yes" : "no";
    out["change flags"] = (ValueText() << "scene" << doc.isSceneChanged() << "groups"
                                       << doc.isGroupsChanged() << "materials"
                                       << doc.isMaterialsChanged() << "textures"
                                       << doc.isTexturesChanged() << "systems"
                                       << doc.isCoordinateSystemsChanged())
                              .str();
    // The current group is identified by its address. That serves for comparing two observations
    // of one run, but the text means nothing in another run.
    out["document"] =
        (ValueText() << "path" << doc.pathName() << "memo" << utf8(doc.memo) << "preview"
                     << doc.savePreview << "background" << (doc.backgroundImage != nullptr)
                     << "sky" << doc.skySphereShown << "animation"
                     << doc.getAnimationPosition() << "current group"
                     << static_cast<const void*>(doc.currentGroupNode()))
            .str();
    out["metaballs"] = (ValueText() << "voxel" << doc.getMetaballVoxelSize() << "smooth"
                                    << doc.metaballs().isSmoothShading() << "phong"
                                    << doc.metaSurfacePhongShading << "specular"
                                    << doc.metaSurfaceSpecular)
                           .str();
}

inline std::string describeCamera(const QxCamera& camera) {
    return (ValueText() << "angles" << camera.viewAngle1 << camera.viewAngle2
                        << camera.viewAngle3 << "gaze" << camera.gazeCentre << "radius"
                        << camera.viewRadius << "zoom" << camera.expandRatio << "pan"
                        << camera.panX << camera.panY << "perspective" << camera.perspective
                        << camera.perspectiveAngle)
        .str();
}

inline void observeViews(Qx3DViewManager& manager, Observation& out) {
    // Kept apart from "display", so that a command that starts a mouse operation can be told from
    // one that changes how the scene is drawn.
    out["mode"] = (ValueText() << manager.modeNumber << "secondary"
                               << manager.secondaryModeNumber << "waiting"
                               << manager.waitingForSelection)
                      .str();
    double centre[3];
    double angles[3];
    double size[3];
    // Fills the three arrays, which have no values before this call; their nine numbers all go
    // into "display".
    manager.get3DCursor(centre, angles, size);
    out["display"] =
        (ValueText() << "layout" << manager.getViewLayout() << "axes" << manager.showAxes
                     << "cursor" << manager.show3DCursor << centre[0] << centre[1] << centre[2]
                     << angles[0] << angles[1] << angles[2] << size[0] << size[1] << size[2]
                     << "metasurface" << manager.showMetaSurface << "textures"
                     << manager.textureDrawing << "headlight" << manager.editHeadlight
                     << "eye rotation" << manager.eyeRotationMode << "all at once"
                     << manager.drawAllAtOnce)
            .str();
    const auto& views = manager.views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        Qx3DView& view = *views[i];
        const std::string name = "view " + std::to_string(i);
        // Each view gets three entries, for its camera, its switches, and its plane and
        // background, so a turned camera is not mixed up with a changed snap setting.
        out[name + " camera"] = describeCamera(view.camera());
        out[name] = (ValueText() << "shown" << view.isVisible() << "active"
                                 << (manager.getActiveView() == &view) << "angles"
                                 << view.viewAngle1 << view.viewAngle2 << view.viewAngle3
                                 << "texture" << view.textureKind.load() << "transparency"
                                 << view.transparencyShown << "clip" << view.clipMode
                                 << "render frame" << view.showRenderFrame << "snap"
                                 << view.snapOnFigures << view.figureSnapKind << view.snapOnPlane
                                 << view.gridSnap << view.snapOn3DCursor << view.cursorSnapMode
                                 << "light" << view.editLightAngle1 << view.editLightAngle2
                                 << "plane" << view.planeParallelToScreen)
                        .str();
        // Three vertices fix the position and the direction of the drawing plane, so moving or
        // tilting it changes the text.
        const Qx3DTriangle& plane = view.getDrawingPlane();
        ValueText planes;
        planes << plane.getVertex0() << plane.getVertex1() << plane.getVertex2();
        // A view without an engine has no clear colour to read. The part is then left out, and
        // gaining or losing an engine shows as a difference.
        if (view.engine != nullptr) {
            const float* clear = view.engine->getClearColour();
            planes << "background" << clear[0] << clear[1] << clear[2];
        }
        out[name + " plane and background"] = planes.str();
    }
}

inline void observeFrame(CMainFrame& frame, Observation& out) {
    {
        ValueText checked;
        QxCommandRegistry& registry = frame.commands();
        // Only the ids of ticked commands are listed, in the registry's order: with 5 and 9 ticked
        // the value is "5 9 ".
        for (const QxCommand& command : registry.all())
            if (registry.state(command.id).checked)
                checked << command.id;
        out["ticked commands"] = checked.str();
    }
    {
        ValueText panes;
        for (int i = 0; i < CMainFrame::paneCount; ++i)
            panes << frame.isPaneVisible(i);
        // A missing camera pane is written as 0, the same as a hidden one, so creating a pane
        // without showing it changes nothing if its slot was already in the list.
        for (Qx3DViewFramePane* pane : frame.getCameraPanes())
            panes << "camera" << (pane != nullptr && pane->isVisible());
        out["panes"] = panes.str();
    }
    {
        QStringList shown;
        // The main frame is left out because its panes, bars and title have entries of their own.
        // Qt promises no order for this list, so it is sorted below; otherwise the same windows
        // could look like a change.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &frame && window->isVisible())
                shown << QString::fromLatin1(window->metaObject()->className()) + u':' +
                             window->windowTitle();
        shown.sort();
        out["windows"] = shown.join(u'|').toStdString();
    }
    {
        ValueText bars;
        // An index without a tool bar adds nothing to the text, so the positions in it need not
        // match the indexes.
        for (int i = 0; i < 6; ++i)
            if (QToolBar* bar = frame.toolBar(i))
                bars << bar->isVisible();
        // The window state is a set of flags such as minimised, maximised and full screen, written
        // as one number.
        bars << "status bar" << frame.statusBar()->isVisible() << "window state"
             << static_cast<int>(frame.windowState());
        out["bars"] = bars.str();
    }
    {
        // Null when no override cursor is set. That is written as -1, because 0 is already the
        // shape of the normal arrow.
        const QCursor* cursor = QApplication::overrideCursor();
        out["pointer"] = (ValueText() << "click help" << QWhatsThis::inWhatsThisMode() << "cursor"
                                      << (cursor != nullptr ? static_cast<int>(cursor->shape())
                                                            : -1))
                             .str();
    }
    out["status"] = frame.statusMessage().toStdString();
    out["title"] = frame.windowTitle().toStdString();
    out["commands enabled"] = frame.commandsEnabled ? "yes" : "no";
}

inline std::string describeClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr)
        return "none";
    ValueText text;
    // Each format is written with a hash of its bytes, so new content in the same formats is
    // noticed without copying a large image into the text.
    for (const QString& format : data->formats()) {
        const QByteArray bytes = data->data(format);
        text << format.toStdString()
             << hashBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return text.str();
}

// The settings file the program would write now, as a hash.
inline std::string describeSettings(CMy3DViewApp& app, const std::string& scratchPath) {
    // A failure becomes an ordinary value: failing both times counts as no change, failing only
    // once as a difference.
    if (!app.writeSettingsXml(scratchPath))
        return "not written";
    QFile file(QString::fromStdString(scratchPath));
    if (!file.open(QIODevice::ReadOnly))
        return "not read";
    const QByteArray bytes = file.readAll();
    // The hash tells that some setting changed, not which one; for that the written files
    // themselves have to be compared.
    return std::to_string(hashBytes(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

inline Observation observe(CMy3DViewApp& app, const std::string& settingsScratchPath) {
    // The document, view manager and main frame are dereferenced without a check, so the program
    // must be started and not yet ended. The settings go to the scratch path, which is overwritten
    // each time.
    Observation out;
    observeDocument(*app.document, out);
    observeViews(*app.viewManager, out);
    observeFrame(*app.mainFrame, out);
    out["clipboard"] = describeClipboard();
    out["settings"] = describeSettings(app, settingsScratchPath);
    return out;
}

// The names whose values differ (present on one side only included).
inline std::vector<std::string> differences(const Observation& before, const Observation& after) {
    // The first loop finds changed and vanished names, the second only new ones, so no name
    // appears twice. With a=1, b=2 before and b=3, c=4 after, the result is a, b, c. Within each
    // loop the names come in text order, so "figure 10" stands before "figure 2".
    std::vector<std::string> names;
    for (const auto& [name, value] : before) {
        const auto found = after.find(name);
        if (found == after.end() || found->second != value)
            names.push_back(name);
    }
    for (const auto& [name, value] : after)
        if (before.find(name) == before.end())
            names.push_back(name);
    return names;
}

} // namespace commandWalk
