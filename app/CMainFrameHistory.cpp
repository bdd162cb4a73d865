// The main window's view of the undo history: the history combo of the main
// tool bar, the undo and redo items and tips that name their step, and the
// repeat-last command that runs the history bar's first command again.

#include "app/CMainFrame.h"

#include "app/QxMainMenu.h"
#include "app/QxSizeToolBarButton.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxHistoryItemTexts.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>

namespace {

// The holder action in the tool bar carries this number as its data, and both the lookup and the
// replacement of the combo recognise it by that value alone.
constexpr int historyComboCommand = 33587;
constexpr int historyRepeatCommand = 33208;

} // namespace

void CMainFrame::registerHistoryCommands() {
    QxCommandRegistry& registry = commands();
    CMy3DViewDoc* document = &doc;
    // The combo's own command does nothing; only a choice in its list moves
    // through the history.
    registry.add({historyComboCommand, u"", u"複数の動作を一度に元に戻します。", u"元に戻す", "",
                  [] {},
                  [document] {
                      return QxCommandState{document->undoHistory().historyBox().isEnabled(),
                                            false};
                  }});
    registry.add({historyRepeatCommand, u"直前の操作を実行", u"直前の操作をもう一度実行します。",
                  u"直前の操作を実行", "P",
                  [this] {
                      // front() on an empty container is undefined, so the handler tests for
                      // itself instead of relying on the enable rule below having run.
                      if (!historyIds.empty())
                          OnCommand(historyIds.front());
                  },
                  [this] { return QxCommandState{!historyIds.empty(), false}; }});
}

// Goes by the action's data and not by a stored pointer, so the result stays right after
// createHistoryCombo has replaced the combo. An action without data reads as 0 and does not match,
// and a matching action whose widget is no QComboBox is passed over. Returns null when no bar
// holds the combo.
QComboBox* CMainFrame::findHistoryComboButton() const {
    for (QToolBar* bar : bars) {
        if (bar == nullptr)
            continue;
        for (QAction* item : bar->actions())
            if (item->data().toInt() == historyComboCommand)
                if (auto* combo = qobject_cast<QComboBox*>(bar->widgetForAction(item)))
                    return combo;
    }
    return nullptr;
}

// Can run again: a combo action already in the bar is replaced at its own position. The main bar,
// bars[0], must exist before the call.
void CMainFrame::createHistoryCombo() {
    QToolBar* mainBar = bars[0];
    // The old combo's place, else in front of the undo button.
    QAction* before = nullptr;
    QAction* old = nullptr;
    const QList<QAction*> items = mainBar->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->data().toInt() == historyComboCommand && old == nullptr) {
            old = items[i];
            // The follower is remembered because the old action is gone by the time of the
            // insertion. With actions A, combo, B the new combo goes in front of B; if the combo
            // was last, this is null and insertAction appends.
            before = i + 1 < items.size() ? items[i + 1] : nullptr;
        }
    }
    if (old == nullptr)
        for (const auto& [id, button] : barButtons)
            if (id == QxFrameCommand::undo && items.contains(button))
                before = button;
    if (old != nullptr) {
        mainBar->removeAction(old);
        // A QWidgetAction owns its default widget, so deleting a holder made by an earlier call
        // deletes its combo too.
        delete old;
    }

    auto* combo = new QxToolBarCombo(historyComboCommand);
    combo->setToolTip(QStringLiteral("元に戻す"));
    combo->setStatusTip(QStringLiteral("複数の動作を一度に元に戻します。"));
    combo->setFocusPolicy(Qt::ClickFocus);
    auto* holder = new QWidgetAction(mainBar);
    holder->setDefaultWidget(combo);
    holder->setData(historyComboCommand);
    mainBar->insertAction(before, holder);
    // Only the user's choice moves through the history; the document selects
    // the entry again (or keeps the old one when it refuses).
    connect(combo, &QComboBox::activated, this, [this](int k) {
        doc.jumpToHistory(k);
        syncHistoryCombo();
        updateCommandStates();
    });
    // Comes last because the sync looks the combo up in the bar by the data set above.
    syncHistoryCombo();
}

// Brings texts, selection and enabled state from the history box to the combo. The list is rebuilt
// only when the number of entries differs; with 5 entries before and after and one text changed, a
// single setItemText runs. Without a combo it does nothing.
void CMainFrame::syncHistoryCombo() {
    QComboBox* combo = findHistoryComboButton();
    if (combo == nullptr)
        return;
    const QxHistoryBoxModel& box = doc.undoHistory().historyBox();
    const std::vector<std::u16string> entries = box.entries();
    // Refilling the list can move the current index on the way; the combo's signals stay blocked
    // until the function returns, so no slot takes that for a choice.
    const QSignalBlocker quiet(combo);
    if (combo->count() != static_cast<int>(entries.size())) {
        combo->clear();
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(entries.size()));
        for (const std::u16string& text : entries)
            texts.append(QString::fromStdU16String(text));
        combo->addItems(texts);
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QString text = QString::fromStdU16String(entries[i]);
            if (combo->itemText(static_cast<int>(i)) != text)
                combo->setItemText(static_cast<int>(i), text);
        }
    }
    // Set after the items, since an index beyond the list would leave nothing selected.
    combo->setCurrentIndex(static_cast<int>(box.selectedIndex()));
    combo->setEnabled(box.isEnabled());
}

// Where the history gives no text for undo or redo, the registered menu text and tool tip are put
// back, so the name of an earlier step does not linger.
void CMainFrame::refreshHistoryItemTexts() {
    const QxUndoHistory& history = doc.undoHistory();
    struct Item {
        int id;
        std::optional<std::u16string> text;
    };
    const Item items[] = {{QxFrameCommand::undo, undoItemText(history)},
                          {QxFrameCommand::redo, redoItemText(history)}};
    for (const Item& item : items) {
        const QxCommand* command = commands().find(item.id);
        if (command == nullptr)
            continue;
        if (QAction* menuItem = action(item.id))
            menuItem->setText(QString::fromStdU16String(item.text.value_or(command->menuText)));
        for (const auto& [id, button] : barButtons)
            if (id == item.id)
                button->setToolTip(QString::fromStdU16String(item.text.value_or(command->toolTip)));
    }
    if (QAction* repeat = action(historyRepeatCommand))
        if (const QxCommand* command = commands().find(historyRepeatCommand))
            repeat->setText(
                QString::fromStdU16String(repeatLastItemText(command->menuText, lastCommandShortName())));
}

// Names the command at the front of historyIds, the same one the repeat command runs. The result
// is empty when there is no history or the id is not registered.
std::u16string CMainFrame::lastCommandShortName() {
    if (historyIds.empty())
        return {};
    const QxCommand* first = commands().find(historyIds.front());
    return first != nullptr ? historyCommandName(first->menuText, first->prompt, first->toolTip)
                            : std::u16string();
}
