#pragma once
// A real scene document (autosave backups in a private folder, scripted
// prompts, application options restored afterwards) shown through a real,
// shown view manager with its four editing views created.
//
//   class MyTest : public ViewManagerFixture {};
//   TEST_F(MyTest, Something) {
//       createManager(800, 600);          // shown, createViews() done
//       manager->setViewLayout(4);
//       Qx3DView* main = manager->getMainView();
//   }

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ViewManagerFixture : public ::testing::Test {
protected:
    ViewManagerFixture() : savedOptions_(getApplicationOptions()) {
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setPrompts(&prompts);
    }
    ~ViewManagerFixture() override {
        // The view manager reaches the document until it is gone.
        manager.reset();
        document.reset();
        getApplicationOptions() = savedOptions_;
    }

    // Shows a view manager of the given client size and creates its views.
    Qx3DViewManager& createManager(int width = 800, int height = 600) {
        manager = std::make_unique<Qx3DViewManager>(document.get());
        manager->resize(width, height);
        manager->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
        manager->createViews();
        settle();
        return *manager;
    }

    // Lets queued paints and presentation notices run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    // Sends a mouse event of the left button straight to the view manager at a
    // client point (press, move with the button held, release, double click).
    void sendMouse(QEvent::Type type, QPoint point,
                   Qt::MouseButton button = Qt::LeftButton) const {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove && button == Qt::NoButton
                                          ? Qt::NoButton
                                          : Qt::MouseButtons(Qt::LeftButton);
        const QPointF local(point);
        const QPointF global(manager->mapToGlobal(point));
        QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(manager.get(), &event);
    }

    WqzTestFolder root;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
    std::unique_ptr<Qx3DViewManager> manager;

private:
    QxApplicationOptions savedOptions_;
};
