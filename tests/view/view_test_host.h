#pragma once
// A one-view host for widget tests of Qx3DView: a real scene document wired
// to the recording view manager and scripted prompts, and a shown Qx3DView of
// the given size whose engine draws on Mesa's software rasteriser. The
// application options are restored when the host goes away.
//
//   ViewTestHost host(400, 300);
//   host.views.handler = &myHandler;          // the current mouse operation
//   QTest::mouseClick(host.view.get(), Qt::LeftButton, {}, QPoint(10, 20));
//   host.redraw();                            // a new frame drawn and shown

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "interfaces/QxInteractionHandler.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/QxGLViewEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A mouse operation that records what reaches it ("LDown 10 20", "Repainted",
// "CaptureLost", ...); onRepainted runs after each recorded repaint.
class RecordingInteractionHandler : public QxInteractionHandler {
public:
    void onViewRepainted(QxInteractionView& view) override {
        events.push_back("Repainted");
        if (onRepainted)
            onRepainted(static_cast<Qx3DView&>(view));
    }
    void onLButtonDown(QxMousePoint& p, QxInteractionView&) override { add("LDown", p); }
    void onLButtonUp(QxMousePoint& p, QxInteractionView&) override { add("LUp", p); }
    void onLButtonDblClk(QxMousePoint& p, QxInteractionView&) override { add("LDbl", p); }
    void onRButtonDown(QxMousePoint& p, QxInteractionView&) override { add("RDown", p); }
    void onRButtonUp(QxMousePoint& p, QxInteractionView&) override { add("RUp", p); }
    void onRButtonDblClk(QxMousePoint& p, QxInteractionView&) override { add("RDbl", p); }
    void onMouseMove(QxMousePoint& p, QxInteractionView&) override { add("Move", p); }
    void onCaptureLost(QxInteractionView&) override { events.push_back("CaptureLost"); }
    int getCursor() override { return cursor; }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& e : events)
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // The button events only (no repaints, moves or capture losses).
    std::vector<std::string> buttonEvents() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e[0] == 'L' || (e[0] == 'R' && e[1] != 'e'))
                out.push_back(e);
        return out;
    }

    std::vector<std::string> events;
    std::function<void(Qx3DView&)> onRepainted;
    int cursor = arrowCursorId;

private:
    void add(const char* name, const QxMousePoint& p) {
        events.push_back(std::string(name) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
};

class ViewTestHost {
public:
    explicit ViewTestHost(int width = 400, int height = 300, bool show = true)
        : savedOptions(getApplicationOptions()) {
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        views.documentForViews = document.get();
        view = std::make_unique<Qx3DView>(&views);
        views.mainView = view.get();
        view->resize(width, height);
        if (show)
            showView();
    }
    ~ViewTestHost() {
        views.mainView = nullptr;
        view.reset();
        document.reset();
        getApplicationOptions() = savedOptions;
    }
    ViewTestHost(const ViewTestHost&) = delete;
    ViewTestHost& operator=(const ViewTestHost&) = delete;

    // Shows the view and waits until it is exposed and has painted once.
    bool showView() {
        view->show();
        const bool exposed = QTest::qWaitForWindowExposed(view.get(), 10000);
        pump();
        return exposed;
    }
    // Delivers the posted events (presentation notices, queued messages).
    static void pump(int milliseconds = 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (milliseconds > 0)
            QTest::qWait(milliseconds);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Waits until condition holds (events delivered meanwhile); false on time-out.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(5);
        }
        return true;
    }
    // A frame drawn now (invalidation) and its picture shown.
    void redraw() {
        view->redrawNow();
        pump();
    }
    QxGLViewEngine& engine() { return *view->engine; }
    // The picture the engine last presented (device pixels, top row first).
    QImage picture() { return view->engine->getPicture(); }

    WqzTestFolder folder;
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
    std::unique_ptr<Qx3DView> view;

private:
    QxApplicationOptions savedOptions;
};
