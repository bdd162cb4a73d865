// Every command of the running program, one after the other, the way a user
// reaches them: each item of the menu bar (sub-menus included) and each
// button of every tool bar. The program starts as it does for a user, with a
// scene on its command line that holds a figure of every kind, a bone with a
// bound figure, a camera path and metaballs; whole and partial selections are
// made on top. Before each command the scene, the selection, the default
// operation and the panes are brought back; the command must then change
// something a user can notice, or open a dialog, a message, a selection wait,
// a process or a web page. Commands that cannot act yet are listed in
// knownInertCommands; disabled items are listed in the output.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxWqzFileIO.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/core/QxModelFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/walk/command_walk_answers.h"
#include "tests/app/walk/command_walk_observation.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/native_roundtrip_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QWhatsThis>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The sanitizer runtime's hook for a report that ends the program (absent
// without sanitizers).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

using commandWalk::Observation;

// Commands that change nothing observable and show nothing today, with why.
// Each one is a command whose work is not wired yet; remove an entry as soon
// as its command acts (the walk reports entries that act again).
struct InertCommand {
    int id;
    const char* why;
};
const std::vector<InertCommand> knownInertCommands = {
    {32899, "returns to the default operation, which the walk has already restored before "
            "every item"},
};

const InertCommand* findInertCommand(int id) {
    for (const InertCommand& entry : knownInertCommands)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// Partial selections go on these kinds (their first part), whole selections
// on these.
const std::set<int> walkPartlySelectedKinds = {kFigureTriangleMesh, kFigurePolyline,
                                               kFigureNurbsCurve, kFigureNurbsSurface,
                                               kFigureSDivSurface};
const std::set<int> walkWhollySelectedKinds = {kFigurePoint, kFigureTriangle, kFigureArc,
                                               kFigureMetaBall, kFigureLight};

// A command does not return within this: the walk ends, naming it.
constexpr std::chrono::seconds walkCommandLimit{120};

void reportCrashedCommand() {
    std::fprintf(stderr, "FAILURE: the program died during the command walk's command %s\n",
                 commandWalk::currentCommandText().c_str());
}

// A user's reading of an item text: no mnemonic, no dots, no shortcut.
std::string walkPlainText(const QString& text) {
    return menuWalk::plainText(text).toStdString();
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : separator) + item;
    return out;
}

struct WalkItem {
    QPointer<QAction> action;
    std::string where;
};

class CommandWalkFixture : public ::testing::Test {
protected:
    CommandWalkFixture()
        : home_("HOME", folder_.path()), settingsFolders_(folder_),
          data_("XDG_DATA_HOME", folder_.file("data")),
          cache_("XDG_CACHE_HOME", folder_.file("cache")), savedOptions_(getApplicationOptions()),
          watchdog_(walkCommandLimit) {}
    ~CommandWalkFixture() override {
        standIn_.reset();
        app_.ExitInstance();
        getApplicationOptions() = savedOptions_;
        if (&__sanitizer_set_death_callback != nullptr)
            __sanitizer_set_death_callback(nullptr);
    }

    // The program's start-up with the scene on its command line, then the
    // selections.
    void startProgram() {
        if (&__sanitizer_set_death_callback != nullptr)
            __sanitizer_set_death_callback(&reportCrashedCommand);
        fixturePath_ = folder_.file("walk scene.kme");
        {
            CMy3DViewDoc writer(folder_.file("writer-autosave"));
            FakeViewManager views;
            fillRoundTripScene(writer, views);
            QxWqzFileIO(true).writeDocument(fixturePath_, &views, writer);
        }
        ASSERT_TRUE(app_.InitInstance({fixturePath_}));
        ASSERT_NE(app_.mainFrame, nullptr);
        ASSERT_EQ(app_.document->pathName(), fixturePath_);
        ASSERT_GT(app_.document->getFigureList().size(), 20u);
        standIn_ = std::make_unique<commandWalk::UserStandIn>(*app_.viewManager);
        standIn_->guardClose(*app_.mainFrame);
        // No automatic save writes in the middle of a command.
        frame().killAutoSaveTimer();
        for (int i = 0; i < 6; ++i)
            barsShown_.push_back(frame().toolBar(i)->isVisible());
        selectFixtureFigures();
        // Display states away from their defaults, so that the commands
        // that set a default or one kind of a set have something to change:
        // the last texture kind (the kinds' items then change it one after
        // the other), a coloured background and a tilted drawing plane off
        // the origin (both brought back before each command).
        manager().setDrawingTextureType(6);
        restoreDisplayFixture();
        settle();
    }

    void restoreDisplayFixture() {
        manager().setBackgroundColor(0.1f, 0.2f, 0.3f);
        const Qx3DTriangle tilted(Qx3DPoint(3, 4, 5), Qx3DPoint(4, 4, 5.5), Qx3DPoint(3, 5, 5));
        for (const auto& view : manager().views())
            view->setDrawingPlane(tilted);
    }

    CMainFrame& frame() { return *app_.mainFrame; }
    CMy3DViewDoc& doc() { return *app_.document; }
    Qx3DViewManager& manager() { return *app_.viewManager; }

    // Whole and partial selections, each one history step: the history
    // position after them is the scene's.
    void selectFixtureFigures() {
        auto& figures = doc().getFigureList();
        std::vector<std::uint32_t> whole;
        auto partial = std::make_unique<QxPartialSelectionUndoRecord>(&doc());
        bool anyPartial = false;
        manager().lockDrawing();
        for (std::uint32_t i = 0; i < figures.size(); ++i) {
            if (!figures[i]->isVisible())
                continue;
            const int kind = figures[i]->getType();
            if (walkPartlySelectedKinds.count(kind) != 0)
                anyPartial = partial->setParts(i, true, {0}) || anyPartial;
            else if (walkWhollySelectedKinds.count(kind) != 0)
                whole.push_back(i);
        }
        auto wholeRecord = std::make_unique<QxSelectionUndoRecord>(&doc());
        const bool anyWhole = wholeRecord->setFigures(whole, true);
        manager().unlockDrawing();
        ASSERT_TRUE(anyWhole);
        ASSERT_TRUE(anyPartial);
        doc().addUndoRecord(wholeRecord.release());
        doc().addUndoRecord(partial.release());
        doc().setSelectionCountsDirty();
        doc().updateFigureStatistics();
        manager().redraw(false);
        fixturePosition_ = doc().undoHistory().position();
        fixtureFigures_ = figureSignature();
    }

    // Kind, shape, visibility and selection of every figure.
    std::vector<std::string> figureSignature() {
        std::vector<std::string> out;
        for (QxModelFigure* figure : doc().getFigureList()) {
            std::string text = commandWalk::describeFigure(*figure);
            // The serial of an equal figure put back by an undo may differ.
            const std::size_t serial = text.find("serial ");
            const std::size_t visible = text.find(" visible");
            if (serial != std::string::npos && visible != std::string::npos)
                text.erase(serial, visible - serial);
            out.push_back(std::move(text));
        }
        return out;
    }

    // Lets the views draw what changed (bounded: hidden views never clear
    // their flags).
    void settle() {
        QApplication::processEvents();
        endToEnd::processEventsUntil(
            [this] {
                return !doc().isSceneChanged() && !doc().isGroupsChanged() &&
                       !doc().isMaterialsChanged() && !doc().isTexturesChanged() &&
                       !doc().isCoordinateSystemsChanged();
            },
            300);
    }

    // The default operation, the scene at its history position with its
    // selection (read anew when the history cannot bring it back), the panes
    // and the other windows hidden.
    void restoreFixtureState() {
        if (manager().waitingForSelection)
            manager().OnSelectionWaitEnded(1);
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        for (std::size_t i = 0; i < barsShown_.size(); ++i)
            frame().toolBar(static_cast<int>(i))->setVisible(barsShown_[i]);
        frame().statusBar()->setVisible(true);
        manager().secondaryModeNumber = 0;
        manager().resetToDefaultInteraction();
        restoreDisplayFixture();
        QxUndoHistory& history = doc().undoHistory();
        while (history.position() > fixturePosition_ && doc().undoLastEdit()) {
        }
        while (history.position() < fixturePosition_ && doc().redoNextEdit()) {
        }
        if (history.position() != fixturePosition_ || figureSignature() != fixtureFigures_)
            reloadFixture();
        for (int i = 0; i < CMainFrame::paneCount; ++i)
            if (frame().pane(i)->isVisible())
                frame().pane(i)->hide();
        for (Qx3DViewFramePane* pane : frame().getCameraPanes())
            if (pane != nullptr && pane->isVisible())
                pane->hide();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &frame() && window->isVisible() &&
                qobject_cast<QDockWidget*>(window) == nullptr)
                window->close();
        frame().updateCommandStates();
        settle();
    }

    void reloadFixture() {
        ++reloads_;
        manager().resetToDefaultInteraction();
        app_.openCommandLineFiles({fixturePath_});
        doc().undoHistory().clearUndoRecords();
        selectFixtureFigures();
    }

    // The label of an item in reports: where, id and menu text.
    std::string label(QAction& item, const std::string& where) {
        const int id = item.data().toInt();
        std::string text = walkPlainText(item.text());
        if (const QxCommand* command = frame().commands().find(id))
            text = commandWalk::utf8(command->menuText);
        return where + " | " + std::to_string(id) + " " + text;
    }

    // Why a shown item is disabled.
    std::string disabledReason(int id) {
        const QxCommand* command = frame().commands().find(id);
        if (command == nullptr)
            return "not a registered command";
        if (!command->handler)
            return "no handler installed";
        if (!frame().commands().state(id).enabled)
            return "its update rule";
        return "switched off by the main window";
    }

    // A recent-file entry opens a file into this window: it is checked by
    // what it would open, not chosen.
    void checkRecentFileEntry(QAction& item, const std::string& itemLabel) {
        frame().updateCommandStates();
        if (!item.isVisible())
            return;
        ++recentEntries_;
        EXPECT_TRUE(item.isEnabled()) << itemLabel;
        EXPECT_NE(item.text().toStdString().find(fixturePath_), std::string::npos)
            << itemLabel << ": " << item.text().toStdString();
    }

    void walkItem(QAction& item, const std::string& where) {
        const int id = item.data().toInt();
        const std::string itemLabel = label(item, where);
        if (id == 0) {
            ADD_FAILURE() << "an item without a command: " << itemLabel;
            return;
        }
        if (id >= QxFileCommand::firstRecent &&
            id < QxFileCommand::firstRecent + QxFileCommand::recentCount) {
            checkRecentFileEntry(item, itemLabel);
            return;
        }
        restoreFixtureState();
        if (!item.isVisible())
            return;
        if (!item.isEnabled()) {
            disabled_.push_back(itemLabel + " (" + disabledReason(id) + ")");
            return;
        }

        standIn_->events.clear();
        const Observation before = commandWalk::observe(app_, scratchPath());
        std::cerr << "[walk] " << itemLabel << std::endl;
        commandWalk::currentCommandText() = itemLabel;
        watchdog_.arm(itemLabel);
        item.trigger();
        const Observation atReturn = commandWalk::observe(app_, scratchPath());
        // Commands re-posted through the event queue run now.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        watchdog_.disarm();
        const Observation after = commandWalk::observe(app_, scratchPath());
        ++triggered_;

        std::vector<std::string> changed = commandWalk::differences(before, atReturn);
        // The views' paints clear the change flags meanwhile: those count
        // as the command left them.
        for (const std::string& name : commandWalk::differences(before, after))
            if (name != "change flags" &&
                std::find(changed.begin(), changed.end(), name) == changed.end())
                changed.push_back(name);
        const std::vector<std::string>& events = standIn_->events;
        const bool acted = !changed.empty() || !events.empty();
        const InertCommand* inert = findInertCommand(id);
        if (!acted && inert == nullptr)
            ADD_FAILURE() << "nothing observable changed and nothing was shown: " << itemLabel;
        if (!acted && inert != nullptr)
            inertSeen_.push_back(itemLabel + " (" + inert->why + ")");
        if (acted && inert != nullptr)
            actingInert_.push_back(itemLabel);
        std::cerr << "[walk]   -> " << (acted ? "" : "nothing")
                  << joined(changed, ", ") << (changed.empty() || events.empty() ? "" : "; ")
                  << joined(events, "; ") << std::endl;
    }

    std::string scratchPath() const { return folder_.file("observed-settings.xml"); }

    void collectMenu(QMenu& menu, const std::string& where, std::vector<WalkItem>& out) {
        for (QAction* item : menu.actions()) {
            if (item->isSeparator())
                continue;
            if (item->menu() != nullptr) {
                collectMenu(*item->menu(), where + " > " + walkPlainText(item->text()), out);
                continue;
            }
            out.push_back({item, where});
        }
    }

    void walk(const std::vector<WalkItem>& items) {
        for (const WalkItem& item : items) {
            if (item.action == nullptr)
                continue;
            walkItem(*item.action, item.where);
            if (HasFatalFailure())
                return;
        }
    }

    void walkMenuBar() {
        std::vector<WalkItem> items;
        for (QAction* top : frame().menuBar()->actions())
            if (top->menu() != nullptr)
                collectMenu(*top->menu(), walkPlainText(top->text()), items);
        ASSERT_FALSE(items.empty());
        walk(items);
    }

    void walkToolBars() {
        for (int bar = 0; bar < 6; ++bar) {
            QToolBar* toolBar = frame().toolBar(bar);
            ASSERT_NE(toolBar, nullptr) << bar;
            const std::string where = "tool bar " + toolBar->windowTitle().toStdString();
            std::vector<int> ids;
            for (QAction* button : toolBar->actions()) {
                // The history combo is a field, not a command button.
                if (button->isSeparator() || qobject_cast<QWidgetAction*>(button) != nullptr)
                    continue;
                ids.push_back(button->data().toInt());
            }
            // Each command run rebuilds the history bar: its buttons are
            // looked up anew each time.
            for (int id : ids) {
                QAction* button = menuWalk::itemWithId(toolBar->actions(), id);
                if (button == nullptr)
                    continue;
                walkItem(*button, where);
                if (HasFatalFailure())
                    return;
            }
        }
    }

    void printSummary() {
        std::cout << "Command walk: " << triggered_ << " commands run, " << reloads_
                  << " scene reloads, " << recentEntries_ << " recent-file entries checked\n";
        std::cout << "Disabled items (" << disabled_.size() << "):\n";
        for (const std::string& item : disabled_)
            std::cout << "  " << item << "\n";
        std::cout << "Known inert commands that did nothing (" << inertSeen_.size() << "):\n";
        for (const std::string& item : inertSeen_)
            std::cout << "  " << item << "\n";
        std::cout << "Known inert commands that act now, to remove from the list ("
                  << actingInert_.size() << "):\n";
        for (const std::string& item : actingInert_)
            std::cout << "  " << item << "\n";
        std::cout.flush();
    }

    WqzTestFolder folder_;
    endToEnd::ScopedEnvironment home_;
    endToEnd::SettingsFolders settingsFolders_;
    endToEnd::ScopedEnvironment data_;
    endToEnd::ScopedEnvironment cache_;
    QxApplicationOptions savedOptions_;
    CMy3DViewApp app_;
    commandWalk::Watchdog watchdog_;
    std::unique_ptr<commandWalk::UserStandIn> standIn_;
    std::string fixturePath_;
    std::vector<bool> barsShown_;
    int fixturePosition_ = -1;
    std::vector<std::string> fixtureFigures_;
    std::vector<std::string> disabled_;
    std::vector<std::string> inertSeen_;
    std::vector<std::string> actingInert_;
    int triggered_ = 0;
    int reloads_ = 0;
    int recentEntries_ = 0;
};

// Two suites, so that the two halves of the walk run side by side.
class MenuBarWalkExclusiveDisplayTest : public CommandWalkFixture {};
class ToolBarWalkExclusiveDisplayTest : public CommandWalkFixture {};

TEST_F(MenuBarWalkExclusiveDisplayTest, EveryItemActsOrShowsWhyNot) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    walkMenuBar();
    printSummary();
    EXPECT_GT(triggered_, 0);
    // The scene on the command line is the first recent file.
    EXPECT_GT(recentEntries_, 0);
}

TEST_F(ToolBarWalkExclusiveDisplayTest, EveryButtonActsOrShowsWhyNot) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    walkToolBars();
    printSummary();
    EXPECT_GT(triggered_, 0);
}

} // namespace
