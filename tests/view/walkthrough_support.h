/*
 * Gives the walkthrough tests a document, a recording view manager and one scripted 1000 by 800
 * view wired to each other. Angle calls are recorded by the base class first and then written to
 * the target view's camera, so a test can read a turn from either place. Settings the walkthrough
 * keeps outside its handler are cleared before and after each test, so none leak into the next.
 */
#pragma once
// The walkthrough tests' surroundings: a document on the recording view
// manager whose main view is a scripted view with a real camera in
// perspective; the manager's angle calls reach that camera as the real
// manager's reach the main view.

#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "tests/interaction/scripted_view.h"
#include "view/QxWalkthroughAnimationHost.h"
#include "view/QxWalkthroughForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class WalkthroughViewManager : public FakeViewManager {
public:
    QxScriptedView* target = nullptr;
    void set3DViewAngles(double a1, double a2, double a3, bool redraw) override {
        FakeViewManager::set3DViewAngles(a1, a2, a3, redraw);
        if (!target)
            return;
        QxCamera& camera = target->camera();
        camera.viewAngle1 = wrap(a1);
        camera.viewAngle2 = wrap(a2);
        camera.viewAngle3 = wrap(a3);
    }

private:
    // Brings an angle into -180 to 180 degrees and leaves both ends as they are. 190 becomes
    // fmod(370, 360) - 180 = -170, and -190 becomes 170.
    static double wrap(double v) {
        if (v > 180.0)
            return std::fmod(v + 180.0, 360.0) - 180.0;
        if (v < -180.0)
            return std::fmod(v - 180.0, -360.0) + 180.0;
        return v;
    }
};

class WalkthroughFixture : public ::testing::Test {
protected:
    WalkthroughFixture() : view(1000, 800) {
        QxWalkthroughForm::resetRemembered();
        walkthroughAnimationHost() = {};
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        document->setViewManager(&views);
        views.documentForViews = document.get();
        views.interactionViews = {&view};
        views.target = &view;
        QxCamera& camera = view.camera();
        camera.perspective = true;
        camera.setPerspectiveAngle(20.0);
        // The radius of 10 is the yardstick for the walking distances that tests expect.
        camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 10.0, true);
        camera.setViewportSize(1000, 800);
    }
    // The interaction is ended while the document still exists, and the document goes before the
    // manager it points to.
    ~WalkthroughFixture() override {
        views.resetToDefaultInteraction();
        document.reset();
        walkthroughAnimationHost() = {};
        QxWalkthroughForm::resetRemembered();
    }

    Qx3DPoint eye() const {
        Qx3DPoint e, d, u;
        EXPECT_TRUE(view.camera().getEyePointAndDirection(e, d, u));
        return e;
    }
    Qx3DPoint direction() const {
        Qx3DPoint e, d, u;
        EXPECT_TRUE(view.camera().getEyePointAndDirection(e, d, u));
        return d.normalized();
    }

    WqzTestFolder folder;
    WalkthroughViewManager views;
    QxScriptedView view;
    std::unique_ptr<CMy3DViewDoc> document;
};
