// The icons are made once, while the frame makes its tool bars: making one
// reads and parses its SVG file through Qt's icon engine plug-in, which is
// not safe against an allocation failing (a refusal under it can leave the
// plug-in loader locked). The history bar and the customization dialog,
// which make buttons while a command runs, only copy the ready icons, which
// allocates nothing. The table is filled only once every icon is made, and
// goes with the application.
#include "app/QxToolBarIcons.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <iterator>

// Q_INIT_RESOURCE declares the resource's init function where it stands. Inside a namespace that
// declaration would name a member of the namespace, which nobody defines, and the program would
// not link.
static void registerToolBarIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_toolbar_icons);
}

namespace {

// One command and the stem of its SVG file. A new entry must go in at its place by id: both
// lookups search the table by halves, so an entry out of order can be missed, and its command
// would then get a generic icon although its file is there.
struct QxCommandIcon {
    int id;
    const char* name;
};

// Sorted by command id.
constexpr QxCommandIcon commandIcons[] = {
    {135, "customize"},
    {32783, "wireframe"},
    {32784, "zoom-click"},
    {32788, "pan-view"},
    {32789, "select-figure"},
    {32790, "deselect-all"},
    {32794, "select-all"},
    {32797, "texture-display"},
    {32814, "delete-figures"},
    {32815, "back-faces"},
    {32816, "export-points"},
    {32817, "export-lines"},
    {32818, "export-faces"},
    {32820, "point"},
    {32823, "segment"},
    {32825, "triangle"},
    {32826, "move-base-point"},
    {32827, "plane-to-eye"},
    {32832, "undo"},
    {32833, "redo"},
    {32837, "scale"},
    {32839, "light-direction"},
    {32844, "move-control-points"},
    {32860, "invert-selection"},
    {32863, "export-selected-vertices"},
    {32868, "render-window"},
    {32871, "polyline"},
    {32875, "sphere"},
    {32877, "box"},
    {32878, "cylinder"},
    {32879, "pyramid"},
    {32880, "cone"},
    {32881, "torus"},
    {32890, "gaze-point"},
    {32892, "zoom-drag"},
    {32898, "circle"},
    {32899, "default-operation"},
    {32900, "texture"},
    {32903, "lattice-deform"},
    {32904, "axes-display"},
    {32905, "cursor-display"},
    {32906, "cursor-transform"},
    {32909, "drawing-plane-display"},
    {32925, "reduce-triangles"},
    {32928, "move-direction"},
    {32934, "rotation-axis"},
    {32939, "cursor-position"},
    {32940, "cursor-two-points"},
    {32949, "thicken"},
    {32950, "extrude-parts"},
    {32951, "truncated-cone"},
    {32952, "pipe"},
    {32953, "light"},
    {32964, "move-two-points"},
    {32967, "disc"},
    {32972, "rounded-box"},
    {32974, "walkthrough"},
    {32975, "export-dxf"},
    {32977, "eye-direction"},
    {32989, "fractal-mountain"},
    {32991, "extrude-along-path"},
    {32994, "spiral"},
    {33004, "plane"},
    {33005, "measure-position"},
    {33006, "measure-length"},
    {33007, "paint-3d"},
    {33017, "part-selection"},
    {33018, "clear-part-selection"},
    {33027, "plane-xy"},
    {33028, "plane-yz"},
    {33029, "plane-zx"},
    {33031, "cursor-swap-axes"},
    {33032, "twist"},
    {33033, "bend"},
    {33034, "cursor-reverse-z"},
    {33035, "cursor-rotate-z"},
    {33036, "taper"},
    {33038, "shear"},
    {33039, "stretch"},
    {33042, "metaball"},
    {33043, "metaball-shape-display"},
    {33046, "metaball-ellipsoid"},
    {33047, "depth-view"},
    {33048, "metaball-segment"},
    {33049, "save"},
    {33050, "cursor-drag"},
    {33051, "camera-path-from-polyline"},
    {33052, "walkthrough-animation"},
    {33056, "cut"},
    {33057, "export-stl"},
    {33062, "measure-angle"},
    {33063, "wring"},
    {33072, "rectangle"},
    {33073, "metaball-box"},
    {33074, "metaball-torus"},
    {33077, "nurbs-circle"},
    {33078, "nurbs-sphere"},
    {33081, "nurbs-torus"},
    {33083, "extrude-revolve"},
    {33084, "extrude-linear"},
    {33089, "plane-to-gaze"},
    {33104, "plane-to-origin"},
    {33105, "cursor-reset"},
    {33106, "compound-duplicate"},
    {33109, "nurbs-box"},
    {33110, "nurbs-cylinder"},
    {33111, "nurbs-cone"},
    {33112, "nurbs-pyramid"},
    {33118, "star"},
    {33119, "metaball-cylinder"},
    {33121, "rounded-cylinder"},
    {33122, "rounded-cone"},
    {33125, "mesh-boolean"},
    {33126, "loft"},
    {33132, "export-selection"},
    {33133, "export-3ds"},
    {33136, "help"},
    {33137, "duplicate-along-path"},
    {33145, "duplicate-at-vertices"},
    {33150, "environment-settings"},
    {33152, "cut-edge"},
    {33168, "sdiv-from-mesh"},
    {33173, "add-delete-edges"},
    {33176, "subdivide"},
    {33181, "cusp"},
    {33186, "rotate-three-points"},
    {33202, "selection-display"},
    {33203, "triangle-mesh"},
    {33204, "regular-polyhedron"},
    {33209, "inverse-kinematics"},
    {33213, "extend"},
    {33214, "circle-arc"},
    {33215, "export-vrml1"},
    {33217, "swap-edge"},
    {33218, "metaball-pyramid"},
    {33219, "metaball-cone"},
    {33223, "animation-movie"},
    {33224, "joint-move"},
    {33233, "nurbs-plane"},
    {33236, "control-points-animation"},
    {33240, "four-views"},
    {33245, "part-figure"},
    {33548, "plane-grid"},
    {33555, "add-coordinate-system"},
    {33592, "crease"},
    {33602, "zoom-sphere"},
    {33605, "twist-animation"},
    {33606, "taper-animation"},
    {33607, "wring-animation"},
    {33608, "stretch-animation"},
    {33609, "shear-animation"},
    {33610, "bend-animation"},
    {33613, "lattice-deform-animation"},
    {33634, "text"},
    {33664, "animation-window"},
    {33676, "home-page"},
    {33688, "export-collada"},
    {33712, "extrude-rim"},
    {33724, "slit"},
    {33733, "move"},
    {33735, "rotate"},
    {33745, "export-iges"},
    {33749, "export-vrml"},
    {57600, "new-document"},
    {57634, "copy"},
    {57637, "paste-at-cursor"},
};

// Turns a stem into its resource path: "save" gives ":/toolbar/save.svg". The stems have to stay
// plain ASCII or Latin-1 for QLatin1String to read them rightly.
QString resourcePath(const char* name) {
    return QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(name));
}

// The commands' icons in the order of commandIcons, then the generic ones.
constexpr std::size_t commandIconCount = std::size(commandIcons);
using IconList = std::array<QIcon, commandIconCount + 2>;
// The two generic icons take the slots after the last command, which is why IconList is two longer
// than commandIcons. Both indices follow the table's size, so adding a command needs no change
// here.
constexpr std::size_t mouseOperationIcon = commandIconCount;
constexpr std::size_t genericCommandIcon = commandIconCount + 1;

// The flag, not the icons, tells whether the table is ready: it is set last in loadToolBarIcons,
// so it is true only when every slot has been filled.
struct ToolBarIconTable {
    IconList icons;
    bool loaded = false;
};

// Built at the first call rather than at program start, so no QIcon member is constructed before
// main runs.
ToolBarIconTable& toolBarIconTable() {
    static ToolBarIconTable ready;
    return ready;
}

// Runs from the application's destructor. The table itself is a static and lives until the program
// exits, so without this its icons would outlive the Qt application that they depend on. Clearing
// the flag lets a later load fill the table again.
void dropToolBarIcons() {
    toolBarIconTable().icons = {};
    toolBarIconTable().loaded = false;
}

} // namespace

// The search yields the first entry whose id is not below commandId, which need not be a match,
// hence the second test. For 32784 it finds "zoom-click"; for 32785 it stops at 32788, the ids
// differ, and the result is an empty string.
QString toolBarIconPath(int commandId) {
    const auto found = std::lower_bound(
        std::begin(commandIcons), std::end(commandIcons), commandId,
        [](const QxCommandIcon& entry, int id) { return entry.id < id; });
    if (found == std::end(commandIcons) || found->id != commandId) {
        return {};
    }
    return resourcePath(found->name);
}

// Fills the table all at once or not at all. If making an icon throws, the half-filled local list
// is dropped, the flag stays false and the next call starts from the beginning.
void loadToolBarIcons() {
    if (toolBarIconTable().loaded)
        return;
    // The static's initializer runs the registration once, even when the icons are loaded again
    // after dropToolBarIcons. The comma expression only supplies a value to initialize it with.
    static const bool registered = (registerToolBarIcons(), true);
    (void)registered;
    IconList made;
    for (std::size_t i = 0; i < commandIconCount; ++i)
        made[i] = QIcon(resourcePath(commandIcons[i].name));
    made[mouseOperationIcon] = QIcon(resourcePath("mouse-operation"));
    made[genericCommandIcon] = QIcon(resourcePath("command"));
    // Registered before the table changes, because this call may allocate: if it throws, the table
    // is still empty and marked as not loaded. The swap and the flag after it allocate nothing.
    qAddPostRoutine(&dropToolBarIcons);
    toolBarIconTable().icons.swap(made);
    toolBarIconTable().loaded = true;
}

// Loads the icons on demand, so it also works before the frame has made its bars. That first call
// can throw like loadToolBarIcons; later ones just copy from the table.
QIcon toolBarIcon(int commandId, bool mouseOperation) {
    loadToolBarIcons();
    const auto found = std::lower_bound(
        std::begin(commandIcons), std::end(commandIcons), commandId,
        [](const QxCommandIcon& entry, int id) { return entry.id < id; });
    // The entry's position in commandIcons is also its slot in the icon list, since the load loop
    // fills both in the same order: 135 is slot 0, 32784 is slot 2. An id such as 32785 fails the
    // test and falls through to the generic icons, where mouseOperation picks between the two.
    if (found != std::end(commandIcons) && found->id == commandId)
        return toolBarIconTable().icons[static_cast<std::size_t>(found - std::begin(commandIcons))];
    return toolBarIconTable().icons[mouseOperation ? mouseOperationIcon : genericCommandIcon];
}
