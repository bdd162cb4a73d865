#include "app/QxMainMenuViewNavigation.h"

std::vector<QxMenuPlacement> viewNavigationMenuPlacements() {
    const std::u16string operation = u"操作(&O)";
    const std::u16string settings = u"設定(&S)";
    const std::vector<std::u16string> eye{operation, u"視点(&E)"};
    const std::vector<std::u16string> cursor{operation, u"三次元カーソル(&3)"};
    const std::vector<std::u16string> view{u"表示(&V)"};
    const std::vector<std::u16string> point{settings, u"マウスによる三次元点の指定(&P)"};
    const std::vector<std::u16string> move{settings, u"マウスによる移動方向の指定(&M)"};
    const std::vector<std::u16string> rotate{settings, u"マウスによる回転方向の指定(&R)"};
    const std::vector<std::u16string> plane{settings, u"描画平面(&D)"};
    using Bar = QxToolBarTheme;
    const auto item = [](int id, const std::vector<std::u16string>& path, bool separatorBefore,
                         Bar bar = Bar::none) {
        return QxMenuPlacement{id, path, bar, separatorBefore};
    };
    return {
        item(32784, eye, false, Bar::mouse),
        item(32892, eye, false, Bar::mouse),
        item(33602, eye, false, Bar::mouse),
        item(32788, eye, false, Bar::mouse),
        item(32824, eye, true),
        item(32835, eye, false),
        item(33144, eye, false),
        item(32836, eye, false),
        item(32890, eye, true, Bar::mouse),
        item(32977, eye, false, Bar::mouse),
        item(32974, eye, true, Bar::mouse),
        item(33052, eye, false, Bar::mouse),
        item(33090, eye, true),
        item(33091, eye, false),
        item(33092, eye, false),
        item(33069, eye, true),
        item(33555, {operation}, true, Bar::mouse),
        item(32906, cursor, false, Bar::cursor3D),
        item(32939, cursor, false, Bar::cursor3D),
        item(32940, cursor, false, Bar::cursor3D),
        item(33050, cursor, false, Bar::cursor3D),
        item(33031, cursor, true),
        item(33034, cursor, false),
        item(33035, cursor, false),
        item(33105, cursor, true),
        item(32803, view, true),
        item(33064, view, false),
        item(32831, point, false),
        item(33220, point, false),
        item(32822, point, false),
        item(32829, point, true),
        item(32912, point, false),
        item(32963, point, true),
        item(32961, point, false),
        item(32962, point, false),
        item(32843, move, false),
        item(33679, move, false),
        item(32840, move, false),
        item(32841, move, false),
        item(32842, move, false),
        item(32845, move, false),
        item(32846, move, false),
        item(32847, move, false),
        item(32876, move, false),
        item(32915, move, false),
        item(32960, move, false),
        item(32959, move, false),
        item(32958, move, false),
        item(32926, move, true),
        item(32927, move, false),
        item(32928, move, true, Bar::mouse),
        item(32930, move, false),
        item(33660, rotate, false),
        item(33682, rotate, false),
        item(32919, rotate, false),
        item(32920, rotate, false),
        item(32921, rotate, false),
        item(32924, rotate, false),
        item(32933, rotate, false),
        item(32956, rotate, false),
        item(32957, rotate, false),
        item(32955, rotate, false),
        item(32934, rotate, true, Bar::mouse),
        item(32938, rotate, false),
        item(32826, plane, false, Bar::mouse),
        item(32827, plane, false),
        item(33027, plane, true),
        item(33028, plane, false),
        item(33029, plane, false),
        item(33089, plane, true),
        item(33104, plane, false),
        item(33548, plane, true),
    };
}
