/*
 * Builds one flat table that gives each placed command id its menu path, tool bar and separator
 * flag, and answers lookups in it. The table is joined from lists made here and from lists
 * returned by the per-topic placement functions; the first call of mainMenuPlacements builds it
 * and later calls share it. The order of joining is the order of the entries, so it decides which
 * of two commands with the same path comes first. Separate helpers, which do not use the table,
 * join and split a command's prompt and tool tip, check a help address, and tell which commands
 * stay out of the history.
 */
#include "app/QxMainMenu.h"
#include "app/RegisterMetaballSurfaceCommands.h"
#include "app/RegisterOperationCommands.h"
#include "app/QxMainMenuDocumentPolyline.h"
#include "app/QxMainMenuDocumentRestructure.h"
#include "app/QxMainMenuDocumentScene.h"

#include "app/QxMainMenuDocumentPolymesh.h"
#include "app/QxMainMenuDocumentMaterials.h"
#include "app/QxMainMenuDocumentCrossings.h"
#include "app/RegisterDeformOperations.h"
#include "app/QxMainMenuToolWindows.h"
#include "app/QxMainMenuDocumentHeightMap.h"
#include "app/QxMainMenuViewNavigation.h"
#include "app/QxMainMenuDocumentMeshEdit.h"
#include "app/QxMainMenuViewInfo.h"
#include "app/QxMainMenuDocumentMeshSDiv.h"
#include "app/QxMainMenuViewHiddenLine.h"
#include "app/QxMainMenuDocumentCurvesBasics.h"
#include "app/QxMainMenuDocumentCurvesSurfaceEdit.h"
#include "app/QxMainMenuDocumentCurvesShaping.h"
#include "app/QxMainMenuStlExchange.h"
#include "app/QxMainMenuDxfExport.h"
#include "app/QxMainMenuIgesExport.h"
#include "app/QxMainMenuColladaExport.h"
#include "app/QxMainMenuVrmlExchange.h"

#include "exchange/QxFileMenuCommands.h"
#include "view/QxCommandRegistry.h"
#include "exchange/threeds/Qx3dsExportCommand.h"
#include "exchange/csv/QxCsvExport.h"

#include <algorithm>
#include <cctype>

namespace {

// The per-topic placement functions spell these titles out again as literals, so a changed title
// or mnemonic must be changed there too; otherwise their paths start with a text that
// mainMenuTitles does not hold. The strings are built during static initialisation, so nothing
// that reads them may be called from another file's static initialiser.
const std::u16string fileMenu = u"ファイル(&F)";
const std::u16string editMenu = u"編集(&E)";
const std::u16string viewMenu = u"表示(&V)";
const std::u16string addMenu = u"追加(&A)";
const std::u16string figureEditMenu = u"図形編集(&Z)";
const std::u16string subdivisionMenu = u"細分割曲面(&D)";
const std::u16string metaballMenu = u"メタボール(&M)";
const std::u16string curveSurfaceMenu = u"曲線/曲面(&C)";
const std::u16string animationMenu = u"アニメーション(&N)";
const std::u16string operationMenu = u"操作(&O)";
const std::u16string settingsMenu = u"設定(&S)";
const std::u16string helpMenu = u"ヘルプ(&H)";

using Bar = QxToolBarTheme;

// The File menu: New, Open, New window; Import; Save, Save as and the export
// submenu; the save settings; the recent files; the exit. The frame keeps
// the recent entries in their place between the save settings and the exit
// (QxRecentFileMenu), with a separator of their own that shows only with them.
std::vector<QxMenuPlacement> filePlacements() {
    namespace C = QxFrameCommand;
    namespace F = QxFileCommand;
    // The Collada list names the same two texts, so its command shares this path although it is
    // appended much later.
    const std::vector<std::u16string> exportMenu{fileMenu, u"書き出し(&U)"};
    std::vector<QxMenuPlacement> placements{
        {C::newDocument, {fileMenu}, Bar::main, false},
        {F::open, {fileMenu}, Bar::none, false},
        {F::newWindow, {fileMenu}, Bar::none, false},
        {F::import, {fileMenu}, Bar::none, true},
        {F::save, {fileMenu}, Bar::main, true},
        {F::saveAs, {fileMenu}, Bar::none, false},
        {F::exportSelection, exportMenu, Bar::none, false},
        {QxCsvCommand::exportPoints, exportMenu, Bar::none, false},
        {QxCsvCommand::exportLines, exportMenu, Bar::none, false},
        {QxCsvCommand::exportFaces, exportMenu, Bar::none, false},
        {QxCsvCommand::exportSelectedVertices, exportMenu, Bar::none, false},
        {Qx3dsCommand::export3ds, exportMenu, Bar::none, false},
        {C::saveOptions, {fileMenu}, Bar::none, true},
    };
    // The recent entries take consecutive ids counted up from firstRecent, one for each of
    // recentCount places, so this block of ids must stay free of other commands.
    for (int i = 0; i < F::recentCount; ++i)
        placements.push_back({F::firstRecent + i, {fileMenu}, Bar::none, false});
    // Added after the loop so that the exit follows the recent entries; inside the list above it
    // would come before them.
    placements.push_back({C::exitProgram, {fileMenu}, Bar::none, true});
    return placements;
}

// The polylines in "二次元(&2)", the spiral and the fractal mountain in
// "三次元(&3)".
std::vector<QxMenuPlacement> polylineAddPlacements() {
    // Both paths repeat those of the add dialogs in makePlacements letter for letter, so the
    // polylines and solids here share the submenus of those dialogs and follow them in the table.
    const std::vector<std::u16string> planar{addMenu, u"二次元(&2)"};
    const std::vector<std::u16string> solid{addMenu, u"三次元(&3)"};
    return {
        {33072, planar, Bar::none, false},
        {33118, planar, Bar::none, false},
        {32994, solid, Bar::none, false},
        {32989, solid, Bar::none, false},
    };
}

// "曲線/曲面(&C)": the NURBS primitives, in their menu order.
std::vector<QxMenuPlacement> curveSurfacePlacements() {
    std::vector<QxMenuPlacement> placements;
    // The list order is the table order, and it is not a range: 33078 is followed by 33081, and
    // 33112 by 33233. A new primitive goes where it should appear among the others.
    for (const int id : {33077, 33078, 33081, 33109, 33110, 33111, 33112, 33233})
        placements.push_back({id, {curveSurfaceMenu}, Bar::none, false});
    return placements;
}

// Starts with the File menu, adds the list written out here, then appends the other lists one
// after another. Neighbours in the result need not share a menu: the Collada export has a File
// path but stands last, long after the exit entry. Only the relative order of entries with the
// same path carries meaning for a menu, so moving an append below can reorder commands in a menu
// that several lists fill.
std::vector<QxMenuPlacement> makePlacements() {
    namespace C = QxFrameCommand;
    const std::vector<std::u16string> selection{editMenu, u"図形の選択(&S)"};
    // This submenu title has no mnemonic; a path is plain text, so any other entry for the submenu
    // must leave it out as well.
    const std::vector<std::u16string> allSettings{settingsMenu, u"すべての設定"};
    std::vector<QxMenuPlacement> placements = filePlacements();
    std::vector<QxMenuPlacement> others{

        {C::undo, {editMenu}, Bar::main, false},
        {C::redo, {editMenu}, Bar::main, false},
        {C::clearEditHistory, {editMenu}, Bar::none, false},
        {C::copyFigures, {editMenu}, Bar::main, true},
        {C::pasteFigures, {editMenu}, Bar::main, false},
        {32789, selection, Bar::none, false},
        {32790, selection, Bar::utility, false},
        {32794, selection, Bar::utility, false},
        {33737, selection, Bar::none, false},
        {32860, selection, Bar::utility, false},
        {33017, selection, Bar::none, true},
        {33018, selection, Bar::none, false},

        {C::toggleFourViews, {viewMenu, u"編集画面(&E)"}, Bar::utility, false},
        {33047, {viewMenu}, Bar::mouse, true},
        {32856, {viewMenu, u"ツールバー"}, Bar::none, false},
        {32857, {viewMenu, u"ツールバー"}, Bar::none, false},
        {32941, {viewMenu, u"ツールバー"}, Bar::none, false},
        {32942, {viewMenu, u"ツールバー"}, Bar::none, false},
        {33686, {viewMenu, u"ツールバー"}, Bar::none, false},
        {33159, {viewMenu, u"ツールバー"}, Bar::none, false},
        {33187, {viewMenu, u"各種ウインドウ(&W)"}, Bar::none, false},

        // The add dialogs: planar figures, solids, then the part figure.
        {32898, {addMenu, u"二次元(&2)"}, Bar::none, false},
        {32967, {addMenu, u"二次元(&2)"}, Bar::none, false},
        {33004, {addMenu, u"二次元(&2)"}, Bar::none, false},
        {32875, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32877, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32878, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {33121, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32879, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32880, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {33122, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32881, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {33204, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32951, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32952, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {32972, {addMenu, u"三次元(&3)"}, Bar::none, false},
        {33245, {addMenu}, Bar::none, false},
        {32953, {addMenu}, Bar::none, false},

        {C::environment, {settingsMenu}, Bar::none, false},
        {C::importSettings, allSettings, Bar::none, false},
        {C::exportSettings, allSettings, Bar::none, false},
        {C::resetSettings, allSettings, Bar::none, true},
        {33673, {settingsMenu}, Bar::none, true},

        {C::help, {helpMenu}, Bar::none, false},
        {C::basics, {helpMenu}, Bar::none, false},
        {57669, {helpMenu}, Bar::none, false},
        {33676, {helpMenu}, Bar::none, false},
        {C::about, {helpMenu}, Bar::none, true},
    };
    placements.insert(placements.end(), others.begin(), others.end());
    // The result is kept in a named vector because insert needs begin and end of the same object;
    // two calls of the function would give iterators into two different vectors.
    const std::vector<QxMenuPlacement> metaballs = metaballMenuPlacements();
    placements.insert(placements.end(), metaballs.begin(), metaballs.end());
    const std::vector<QxMenuPlacement> polylines = polylineAddPlacements();
    placements.insert(placements.end(), polylines.begin(), polylines.end());
    const std::vector<QxMenuPlacement> curves = curveSurfacePlacements();
    placements.insert(placements.end(), curves.begin(), curves.end());
    // The range-for keeps the returned temporary alive until the loop ends, so no named vector is
    // needed here or in the loops below.
    for (const QxMenuPlacement& p : documentPolylineMenuPlacements()) placements.push_back(p);
    const std::vector<QxMenuPlacement> documentGroups = documentGroupsMenuPlacements();
    placements.insert(placements.end(), documentGroups.begin(), documentGroups.end());
    const std::vector<QxMenuPlacement> scene = documentSceneMenuPlacements();
    placements.insert(placements.end(), scene.begin(), scene.end());
    const std::vector<QxMenuPlacement> polymesh = documentPolymeshMenuPlacements();
    placements.insert(placements.end(), polymesh.begin(), polymesh.end());
    const std::vector<QxMenuPlacement> documentMaterials = documentMaterialsMenuPlacements();
    placements.insert(placements.end(), documentMaterials.begin(), documentMaterials.end());
    const std::vector<QxMenuPlacement> crossings = documentCrossingsPlacements();
    placements.insert(placements.end(), crossings.begin(), crossings.end());
    for (const QxMenuPlacement& p : documentHeightMapMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : viewNavigationMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : documentMeshEditMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : viewInfoMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : documentRestructureMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : documentMeshSDivMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : viewHiddenLineMenuPlacements()) placements.push_back(p);
    // The three curve lists build on each other. Directly in "曲線/曲面(&C)" the primitives come
    // first, then 33075 behind a separator, then 33096 and 33108 from the surface-edit list, and
    // then 33139 behind the next separator. Swapping the appends would move commands into another
    // separator group.
    for (const QxMenuPlacement& p : documentCurvesBasicsMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : documentCurvesSurfaceEditMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : documentCurvesShapingMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : operationCommandMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : metaballSurfaceMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : deformOperationMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : toolWindowMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : stlExchangeMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : dxfExportMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : vrmlExchangeMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : igesExportMenuPlacements()) placements.push_back(p);
    for (const QxMenuPlacement& p : colladaExportMenuPlacements()) placements.push_back(p);
    return placements;
}

// Gives npos when the text has no line break, which callers either test for or hand to substr as a
// length meaning the whole text.
std::size_t firstLineBreak(const std::u16string& text) {
    return text.find(u'\n');
}

} // namespace

const std::vector<std::u16string>& mainMenuTitles() {
    // The order here is the order on the menu bar, and it differs from the order of the constants
    // above: curves and surfaces come before subdivision and metaballs. A new top menu needs an
    // entry here as well as a constant.
    static const std::vector<std::u16string> titles{
        fileMenu,        editMenu,     viewMenu,      addMenu,      figureEditMenu, curveSurfaceMenu,
        subdivisionMenu, metaballMenu, animationMenu, operationMenu, settingsMenu,   helpMenu};
    return titles;
}

const std::vector<QxMenuPlacement>& mainMenuPlacements() {
    // Built once, on the first call, and never changed afterwards, so references and pointers into
    // it stay valid while the program runs.
    static const std::vector<QxMenuPlacement> placements = makePlacements();
    return placements;
}

const QxMenuPlacement* findMenuPlacement(int id) {
    const std::vector<QxMenuPlacement>& all = mainMenuPlacements();
    // A linear search that stops at the first match: if an id were placed twice, the entry
    // appended earlier would be the one returned.
    const auto found =
        std::find_if(all.begin(), all.end(), [id](const QxMenuPlacement& p) { return p.id == id; });
    // The pointer refers to the entry inside the shared table, so the caller must not delete it.
    return found == all.end() ? nullptr : &*found;
}

std::u16string commandResourceText(const std::u16string& prompt, const std::u16string& toolTip) {
    // A prompt that already holds a line break carries its own short name, and the separate tool
    // tip is then ignored. Prompt "A" with tip "B" gives "A", a break and "B"; an empty tip leaves
    // "A" alone, without a trailing break.
    if (firstLineBreak(prompt) != std::u16string::npos || toolTip.empty())
        return prompt;
    return prompt + u'\n' + toolTip;
}

std::u16string commandStatusPrompt(const std::u16string& prompt, const std::u16string& toolTip) {
    const std::u16string text = commandResourceText(prompt, toolTip);
    // Without a line break the length is npos and substr returns the whole text. An empty prompt
    // with a tool tip gives an empty status line, because the joined text then starts with the
    // break.
    return text.substr(0, firstLineBreak(text));
}

std::u16string commandShortName(const std::u16string& prompt, const std::u16string& toolTip) {
    const std::u16string text = commandResourceText(prompt, toolTip);
    const std::size_t cut = firstLineBreak(text);
    // Only the first break cuts, so later breaks stay in the name. When the break is the last
    // character, cut + 1 equals the length, which substr accepts and answers with an empty string.
    return cut == std::u16string::npos ? text : text.substr(cut + 1);
}

std::u16string historyCommandName(const std::u16string& menuText, const std::u16string& prompt,
                                  const std::u16string& toolTip) {
    const std::u16string text = commandResourceText(prompt, toolTip);
    const std::u16string caption = commandCaptionFromMenuText(menuText);
    if (firstLineBreak(text) != std::u16string::npos) {
        // A tool tip written as a sentence reads badly in parentheses and on
        // a button: the menu's own short name stands in for it.
        std::u16string name = commandShortName(prompt, toolTip);
        // The empty test must come first, since back() on an empty string is undefined.
        const bool sentence = !name.empty() && name.back() == u'。';
        // With tip "B。" and caption "M" the result is "M"; with an empty caption the sentence
        // itself is kept, so the command still has a name.
        return sentence && !caption.empty() ? caption : name;
    }
    // Reached when the prompt is a single line and the tool tip is empty, so text equals the
    // prompt here; it serves only when the menu gives no caption.
    return caption.empty() ? text : caption;
}

std::string helpPageAddress(std::string_view configured) {
    // The lower-case copy is only for recognising the scheme in any letter case. The result is
    // made from the configured text, whose path may be case-sensitive.
    std::string lower(configured);
    // Taking unsigned char matters, as tolower is undefined for negative values. The change is
    // byte for byte, so positions in the copy fit the original.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Zero stands for no scheme found; a match sets it to 7 or 8, the length of the scheme. At
    // most one scheme can match, since they differ at the fifth character.
    std::size_t hostStart = 0;
    for (std::string_view scheme : {"http://", "https://"})
        if (lower.compare(0, scheme.size(), scheme) == 0)
            hostStart = scheme.size();
    if (hostStart == 0)
        return {};
    // A host, and nothing that would make the shell read it as more than
    // one address.
    const std::size_t hostEnd = lower.find_first_of("/?#", hostStart);
    // The host must have at least one character before the first slash, question mark, hash or the
    // end. If a slash follows the http scheme at once, hostEnd and hostStart are both 7 and the
    // address is refused.
    const bool hasHost = (hostEnd == std::string::npos ? lower.size() : hostEnd) > hostStart;
    // Refuses spaces, control characters and double quotes anywhere in the address. The cast keeps
    // bytes above 127 from counting as negative, and so as below the space, where char is signed.
    const bool plain = std::none_of(configured.begin(), configured.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"';
    });
    return hasHost && plain ? std::string(configured) : std::string();
}

bool isExcludedFromHistory(int id) {
    // The undo and redo commands are listed because they act on the history of edits themselves;
    // any id not named here or in the range below is recorded.
    switch (id) {
    case QxFrameCommand::exitProgram:
    case 33208: // repeat the last operation
    case 33587: // history combo box
    case QxFrameCommand::undo:
    case QxFrameCommand::redo:
    case 57670: // context help
    case 65516:
        return true;
    default:
        // The recent-file entries.
        return id >= 57616 && id <= 57631;
    }
}
