#include "app/QxToolBarThemes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Theme = QxToolBarTheme;

// New, save; undo, redo; copy, paste; the default operation.
const std::vector<int> mainThemeCommands{57600, 33049, 32832, 32833, 57634, 57637, 32899};

// The selection commands, the four-view switch and the display switches.
const std::vector<int> utilityThemeCommands{32789, 32790, 32794, 32860, 33017, 33018,
                                            33240, 32783, 32815, 33202, 32797, 32904,
                                            32905, 32909, 33043};

// The placing operations, the camera path from a polyline, the add dialogs
// (solids, planar figures, polylines, the part figure and the light), the
// metaballs and the NURBS primitives.
const std::vector<int> addFigureThemeCommands{
    32820, 32823, 32825, 32871, 33203, 33634, 33214, 33051,
    32875, 32877, 32878, 33121, 32879, 32880, 33122, 32881, 33204, 32951, 32952, 32972,
    32898, 32967, 33004, 33072, 33118, 32994, 32989, 33245, 32953,
    33042, 33046, 33074, 33073, 33119, 33218, 33219, 33048,
    33077, 33078, 33081, 33109, 33110, 33111, 33112, 33233};

// The 3D cursor, then the drawing plane.
const std::vector<int> cursorThemeCommands{32906, 32939, 32940, 33050, 33031, 33034,
                                           33035, 33105, 32826, 32827, 33027, 33028,
                                           33029, 33089, 33104, 33548};

// View tools, measurements, then the operations on figures and the
// deformations (first ids of the items the subdivision menu repeats).
const std::vector<int> mouseThemeCommands{
    32784, 32892, 33602, 32788, 32890, 32977, 33047, 32974, 33052, 33555, 32928, 32934,
    33005, 33006, 33062,
    33733, 33735, 32964, 33186, 32837, 32844, 33236, 33056, 33106, 33137, 33145, 32903,
    32900, 33007, 32991, 33083, 33084, 33126, 33213, 32925, 32949, 32950, 33152, 33217,
    33712, 33724, 33173, 33181, 33592, 33209, 32839,
    33032, 33033, 33036, 33063, 33038, 33039, 33613, 33605, 33610, 33606, 33607, 33609, 33608};

const std::array<std::pair<Theme, const std::vector<int>*>, 5> themes{{
    {Theme::main, &mainThemeCommands},
    {Theme::utility, &utilityThemeCommands},
    {Theme::addFigure, &addFigureThemeCommands},
    {Theme::cursor3D, &cursorThemeCommands},
    {Theme::mouse, &mouseThemeCommands},
}};

} // namespace

QxToolBarTheme toolBarThemeOf(int id, QxToolBarTheme fallback) {
    for (const auto& [theme, commands] : themes)
        if (std::find(commands->begin(), commands->end(), id) != commands->end())
            return theme;
    return fallback;
}

const std::vector<int>& toolBarThemeCommands(QxToolBarTheme theme) {
    static const std::vector<int> none;
    for (const auto& [each, commands] : themes)
        if (each == theme)
            return *commands;
    return none;
}
