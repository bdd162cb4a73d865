/*
 * Finds the help page section for a dialog's window title and writes the page's menu part from the
 * live menu bar. The title lookup tries the exact titles, then the family rules in order, then
 * falls back to the general dialogs section, so every title gets an anchor. Titles are compared as
 * literal text: after a dialog is renamed its entry no longer matches, and the lookup moves on to
 * a family or the fallback without an error.
 */
#include "app/QxHelpTopics.h"

#include "app/QxMainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <algorithm>
#include <array>

namespace {

// Each entry needs the whole window title and comes before the family rules: "材質設定" opens
// "material-settings", although the rule for "材質" would send it to "render-dialogs".
constexpr std::array topics{
    QxDialogHelpTopic{u"編集画面の環境設定", "env-settings"},
    QxDialogHelpTopic{u"レンダリングの設定", "render-settings"},
    QxDialogHelpTopic{u"画像の大きさ", "render-image-size"},
    QxDialogHelpTopic{u"材質設定", "material-settings"},
    QxDialogHelpTopic{u"本ソフトウェアの情報", "about"},
    QxDialogHelpTopic{u"カスタマイズ", "customize"},
    QxDialogHelpTopic{u"拡張機能の追加/削除", "extensions"},
    QxDialogHelpTopic{u"保存の設定", "save-options"},
    QxDialogHelpTopic{u"各種情報", "information"},
    QxDialogHelpTopic{u"陰線処理", "hidden-line"},
    QxDialogHelpTopic{u"描画平面のグリッドの設定", "drawing-plane-grid"},
    QxDialogHelpTopic{u"アニメーションの設定", "animation-settings"},
    QxDialogHelpTopic{u"三角形メッシュの属性", "mesh-properties"},
    QxDialogHelpTopic{u"光源の属性", "light-properties"},
    QxDialogHelpTopic{u"テクスチャの属性", "texture-properties"},
    QxDialogHelpTopic{u"面取り", "chamfer"},
    QxDialogHelpTopic{u"べベル", "bevel"},
    QxDialogHelpTopic{u"図形の貼り付け", "paste-options"},
    QxDialogHelpTopic{u"色の設定", "colour"},
    QxDialogHelpTopic{u"読み込む場所を指定", "import-position"},
};

// The end match is narrower than a search anywhere: "拡張機能の追加/削除" contains "の追加" but does not end
// with it, so it is no add-figure title.
enum class TitleMatch { contains, endsWith, is };

struct QxDialogFamilyRule {
    TitleMatch match;
    std::u16string_view text;
    std::string_view anchor;
};

// The families' sections, for the dialogs without one of their own; the
// first rule that holds wins (a metaball's add dialog is a metaball dialog,
// an animation curve's add dialog an animation dialog).
constexpr std::array familyRules{
    QxDialogFamilyRule{TitleMatch::contains, u"読み込", "exchange-options"},
    QxDialogFamilyRule{TitleMatch::contains, u"書き出", "exchange-options"},
    QxDialogFamilyRule{TitleMatch::contains, u"メタボール", "metaball-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"アニメーション", "animation-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"カメラ経路", "animation-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"動画", "animation-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"レンダリング", "render-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"材質", "render-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"背景", "render-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"テクスチャ", "render-dialogs"},
    QxDialogFamilyRule{TitleMatch::endsWith, u"の追加", "add-figure-dialogs"},
    QxDialogFamilyRule{TitleMatch::endsWith, u"の属性", "figure-properties"},
    QxDialogFamilyRule{TitleMatch::endsWith, u"の詳細", "figure-properties"},
    QxDialogFamilyRule{TitleMatch::contains, u"三角形メッシュ", "mesh-editing"},
    QxDialogFamilyRule{TitleMatch::contains, u"細分割", "mesh-editing"},
    QxDialogFamilyRule{TitleMatch::contains, u"曲線", "nurbs-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"曲面", "nurbs-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"ポリライン", "nurbs-dialogs"},
    QxDialogFamilyRule{TitleMatch::contains, u"刻み幅", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"縮める/伸ばす", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"ねじる", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"曲げる", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"せん断", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"先細り", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"絞る", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"変形", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"変形枠の設定", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"回転軸を指定", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"頂点の位置を合わせる", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"等間隔にする", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"分解の設定", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"三次元カーソルを図形にフィット", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"座標範囲の測定", "operation-options"},
    QxDialogFamilyRule{TitleMatch::is, u"丸み付け", "operation-options"},
};

bool matches(const QxDialogFamilyRule& rule, std::u16string_view title) {
    switch (rule.match) {
    case TitleMatch::contains:
        return title.find(rule.text) != std::u16string_view::npos;
    case TitleMatch::endsWith:
        return title.ends_with(rule.text);
    case TitleMatch::is:
        return title == rule.text;
    }
    // Reached only for a value outside the enumeration, since the switch returns for each
    // enumerator.
    return false;
}

// A menu text without its mnemonic ("(&F)", "&") and ellipsis.
QString caption(QString text) {
    // For "ファイル(&F)" the bracket is found at 4 and its close at 7, so 4 characters go and "ファイル"
    // stays. Without a closing bracket only the two characters "(&" are removed.
    const qsizetype mnemonic = text.indexOf(QStringLiteral("(&"));
    if (mnemonic >= 0) {
        const qsizetype close = text.indexOf(u')', mnemonic);
        text.remove(mnemonic, close >= 0 ? close - mnemonic + 1 : 2);
    }
    // Has to follow the bracket search, which needs the "&" to recognise a mnemonic.
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

// Writes one menu as a definition list and calls itself for sub-menus. The depth only sets the
// indentation, two spaces a level; a sub-menu goes two levels deeper because its list sits inside
// a dd element: lists at 0 and 4 spaces, items at 2 and 6.
void appendItems(QString& html, const QMenu& menu, int depth) {
    const QString indent(depth * 2, u' ');
    html += indent + QStringLiteral("<dl>\n");
    for (const QAction* item : menu.actions()) {
        // Hidden items (the unused recent-file slots) are not the user's.
        if (item->isSeparator() || !item->isVisible() || caption(item->text()).isEmpty())
            continue;
        // The caption is cleaned before it is escaped. In the other order the removal of "&" would
        // break the entities that escaping produces.
        html += indent + QStringLiteral("  <dt>") + caption(item->text()).toHtmlEscaped() +
                QStringLiteral("</dt>\n");
        // An item with a sub-menu gets the nested list in place of its status tip; an item with
        // neither is left with its name alone.
        if (const QMenu* sub = item->menu()) {
            html += indent + QStringLiteral("  <dd>\n");
            appendItems(html, *sub, depth + 2);
            html += indent + QStringLiteral("  </dd>\n");
        } else if (!item->statusTip().isEmpty()) {
            html += indent + QStringLiteral("  <dd>") + item->statusTip().toHtmlEscaped() +
                    QStringLiteral("</dd>\n");
        }
    }
    html += indent + QStringLiteral("</dl>\n");
}

} // namespace

std::span<const QxDialogHelpTopic> dialogHelpTopics() { return topics; }

std::string_view dialogHelpAnchor(std::u16string_view title) {
    const auto found = std::find_if(topics.begin(), topics.end(),
                                    [title](const QxDialogHelpTopic& t) { return t.title == title; });
    if (found != topics.end())
        return found->anchor;
    // The order of the rules decides: "三角形メッシュの詳細" has no entry of its own, meets "の詳細" before
    // "三角形メッシュ" and so opens "figure-properties", not "mesh-editing".
    const auto family = std::find_if(familyRules.begin(), familyRules.end(),
                                     [title](const QxDialogFamilyRule& rule) { return matches(rule, title); });
    return family != familyRules.end() ? family->anchor : helpDialogsAnchor;
}

// Several rules share a section, so each anchor is listed once, at the place of its first rule;
// the three animation rules give one entry.
std::vector<std::string_view> dialogFamilyHelpAnchors() {
    std::vector<std::string_view> anchors;
    for (const QxDialogFamilyRule& rule : familyRules)
        if (std::find(anchors.begin(), anchors.end(), rule.anchor) == anchors.end())
            anchors.push_back(rule.anchor);
    return anchors;
}

QString helpMenuSectionHtml(const QMenuBar& bar) {
    QString html;
    // Counts accepted menus only, so the anchors run "menu-1", "menu-2" without gaps even when an
    // action on the bar is skipped.
    int position = 0;
    for (const QAction* top : bar.actions()) {
        const QMenu* menu = top->menu();
        // The program's own menus; not the extensions' menu after them.
        const std::vector<std::u16string>& titles = mainMenuTitles();
        // The raw text is compared, mnemonic included, so it must equal an entry of mainMenuTitles
        // exactly; the caption is cleaned only for the heading. Actions without a menu are skipped
        // as well.
        if (menu == nullptr ||
            std::find(titles.begin(), titles.end(), top->text().toStdU16String()) == titles.end())
            continue;
        ++position;
        html += QStringLiteral("<h3 id=\"menu-%1\">").arg(position) +
                caption(top->text()).toHtmlEscaped() + QStringLiteral("</h3>\n");
        appendItems(html, *menu, 0);
    }
    return html;
}
