#include "app/QxMainMenuViewInfo.h"

std::vector<QxMenuPlacement> viewInfoMenuPlacements() {
    const std::u16string viewMenu = u"表示(&V)";
    const std::vector<std::u16string> edit{u"編集(&E)"};
    const std::vector<std::u16string> view{viewMenu};
    const std::vector<std::u16string> figures{viewMenu, u"図形(&O)"};
    const std::vector<std::u16string> wholeFigures{viewMenu, u"図形全体(&D)"};
    const std::vector<std::u16string> editingViews{viewMenu, u"編集画面(&E)"};
    const std::vector<std::u16string> measure{u"操作(&O)", u"測定(&M)"};
    const std::vector<std::u16string> metaballs{u"メタボール(&M)"};
    const std::vector<std::u16string> light{u"設定(&S)", u"編集用光源(&L)"};
    const std::vector<std::u16string> threads{u"設定(&S)", u"マルチスレッド描画(&T)"};
    const std::vector<std::u16string> background{u"設定(&S)", u"背景(&B)"};
    const std::vector<std::u16string> drawingPlane{u"設定(&S)", u"描画平面(&D)"};
    const auto item = [](int id, const std::vector<std::u16string>& path, bool separatorBefore,
                         QxToolBarTheme bar = QxToolBarTheme::none) {
        return QxMenuPlacement{id, path, bar, separatorBefore};
    };
    return {
        item(33003, edit, true),
        // Show and hide.
        item(32781, figures, false), item(32852, figures, false), item(32854, figures, true),
        item(32853, figures, false), item(32777, figures, true), item(32855, figures, false),
        item(33065, figures, true), item(33066, figures, false), item(32848, view, true),
        item(32849, view, false), item(32850, view, false),
        // How the figures are drawn, and the texture kinds.
        item(32783, wholeFigures, false), item(32968, wholeFigures, false),
        item(32815, wholeFigures, false), item(33202, wholeFigures, false),
        item(33151, wholeFigures, false), item(32797, wholeFigures, true),
        item(32981, wholeFigures, false), item(32982, wholeFigures, false),
        item(32983, wholeFigures, false), item(32984, wholeFigures, false),
        item(32985, wholeFigures, false), item(32986, wholeFigures, false),
        item(32987, wholeFigures, false),
        // The editing views' aids.
        item(32801, editingViews, true), item(32904, editingViews, false),
        item(32905, editingViews, false), item(32909, editingViews, false),
        item(33149, view, true), item(32799, view, true),
        // Measurements, also on the mouse bar.
        item(33005, measure, false, QxToolBarTheme::mouse),
        item(33006, measure, false, QxToolBarTheme::mouse),
        item(33062, measure, false, QxToolBarTheme::mouse), item(33103, measure, true),
        item(33043, metaballs, true),
        // Settings.
        item(32807, light, false), item(32839, light, false), item(33129, light, false),
        item(33629, threads, false), item(32889, threads, true),
        item(32888, background, false), item(32891, background, false),
        item(33142, drawingPlane, true), item(33143, drawingPlane, false),
    };
}

std::vector<int> viewInfoCommandIds() {
    std::vector<int> ids;
    for (const QxMenuPlacement& placement : viewInfoMenuPlacements())
        ids.push_back(placement.id);
    return ids;
}
