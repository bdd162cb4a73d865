#pragma once
// The program's own start-up (ProgramStartupTest) for tests that place points
// with the point operation in a plan view through the window system.

#include "tests/app/program_startup_fixture.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QLatin1String>
#include <QWidget>

class PointPlacingStartupTest : public ProgramStartupTest {
protected:
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static QWidget* shownDialog(const char* id) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(id) && w->isVisible())
                return w;
        return nullptr;
    }
    // A shown plan view, else the main view (the points land on the
    // drawing plane).
    Qx3DView* planView() {
        for (Qx3DView* view : app.viewManager->getEditingViews())
            if ((view->viewType == 4 || view->viewType == 5) && view->isVisible())
                return view;
        return app.viewManager->getMainView();
    }
};
