#include "app/RegisterNurbsCommands.h"

#include "commands/QxAddFigureCommands.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

struct NurbsCommandText {
    int id;
    const char16_t* menuText;
    const char16_t* caption; // the dialog's caption, also the status prompt
};

// In the menu's order.
constexpr NurbsCommandText nurbsCommandTexts[] = {
    {33077, u"円（曲線）(&I)...", u"円（曲線）の追加"},
    {33078, u"球（曲面）(&H)...", u"球（曲面）の追加..."},
    {33081, u"トーラス（曲面）(&T)...", u"トーラス（曲面）の追加"},
    {33109, u"直方体（曲面）(&B)...", u"直方体（曲面）の追加"},
    {33110, u"円柱（曲面）(&Y)...", u"円柱（曲面）の追加"},
    {33111, u"円錐（曲面）(&N)...", u"円錐（曲面）の追加"},
    {33112, u"四角錐（曲面）(&P)...", u"四角錐（曲面）の追加"},
    {33233, u"平面（曲面）(&A)...", u"平面（曲面で表現）の追加"},
};

} // namespace

const std::vector<int>& nurbsAddCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const NurbsCommandText& text : nurbsCommandTexts)
            all.push_back(text.id);
        return all;
    }();
    return ids;
}

void registerNurbsAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    for (const NurbsCommandText& text : nurbsCommandTexts) {
        const int id = text.id;
        const std::u16string menuText = text.menuText;
        registry.add({id, menuText, text.caption, commandCaptionFromMenuText(menuText), "",
                      [id, doc, manager] { runAddCommand(id, *doc, *manager); },
                      [] { return QxCommandState{true, false}; }});
    }
}
