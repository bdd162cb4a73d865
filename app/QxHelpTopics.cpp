#include "app/QxHelpTopics.h"

#include "app/QxMainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <algorithm>
#include <array>

namespace {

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

// A menu text without its mnemonic ("(&F)", "&") and ellipsis.
QString caption(QString text) {
    const qsizetype mnemonic = text.indexOf(QStringLiteral("(&"));
    if (mnemonic >= 0) {
        const qsizetype close = text.indexOf(u')', mnemonic);
        text.remove(mnemonic, close >= 0 ? close - mnemonic + 1 : 2);
    }
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

void appendItems(QString& html, const QMenu& menu, int depth) {
    const QString indent(depth * 2, u' ');
    html += indent + QStringLiteral("<dl>\n");
    for (const QAction* item : menu.actions()) {
        // Hidden items (the unused recent-file slots) are not the user's.
        if (item->isSeparator() || !item->isVisible() || caption(item->text()).isEmpty())
            continue;
        html += indent + QStringLiteral("  <dt>") + caption(item->text()).toHtmlEscaped() +
                QStringLiteral("</dt>\n");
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
    return found != topics.end() ? found->anchor : helpDialogsAnchor;
}

QString helpMenuSectionHtml(const QMenuBar& bar) {
    QString html;
    int position = 0;
    for (const QAction* top : bar.actions()) {
        const QMenu* menu = top->menu();
        // The program's own menus; not the extensions' menu after them.
        const std::vector<std::u16string>& titles = mainMenuTitles();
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
