#pragma once
// Helpers of the start-up tests that drive the animation editor of pane 7 in
// the running program: a program run ended however the test leaves, modal
// windows found by their ids, the add dialog's rotate joint, the joint's
// first curve and the editor tree's joint item.

#include "animation/QxAnimationCurveShapeForm.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxBSplineCurve.h"
#include "operations/QxGroupJointForms.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QRadioButton>
#include <QString>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace animStartup {

// The visible modal window whose object name is `id`; null when none.
inline QDialog* shownDialog(const char* id) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

// Scripts the next "新規グループ/関節" add dialog: a rotate joint, OK.
inline void whenAddDialogShownChooseRotateJoint() {
    dialogTest::whenShown([](QWidget* dialog) {
        dialogTest::child<QRadioButton>(*dialog, 1777)->click();
        auto* kinds = dialogTest::child<QComboBox>(*dialog, 1778);
        kinds->setCurrentIndex(1);
        emit kinds->activated(1);
        dialogTest::clickOk(*dialog);
    });
}

// The control points of the joint's first curve, (time, value) each.
inline std::vector<std::pair<double, double>> firstCurvePoints(const QxGroupNode& joint) {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    if (!joint.getAnimationCurve(0, curve, max, min) || curve == nullptr)
        return {};
    std::vector<std::pair<double, double>> points;
    for (const Qx3DVector& p : curve->getControlPoints())
        points.emplace_back(p.x / p.z, p.y / p.z);
    return points;
}

// The knot vector of the joint's first curve; empty without one.
inline std::vector<double> firstCurveKnots(const QxGroupNode& joint) {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    if (!joint.getAnimationCurve(0, curve, max, min) || curve == nullptr)
        return {};
    return curve->getKnotVector();
}

// The item of the only joint under the root "グループ/関節".
inline QTreeWidgetItem* onlyJointItem(QTreeWidget& tree) {
    if (tree.topLevelItemCount() < 1 || tree.topLevelItem(0)->childCount() != 1)
        return nullptr;
    return tree.topLevelItem(0)->child(0);
}

inline QImage iconImage(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// One run of the program with scripted prompts; it ends as the user closes
// the window, also when a step of the test failed.
struct ProgramRun {
    ProgramRun() = default;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() {
        // Nothing is left to save: closing asks no question.
        if (app.document != nullptr) {
            app.document->setModified(false);
            app.document->setPrompts(app.prompts.get());
        }
        if (app.mainFrame != nullptr)
            app.mainFrame->close();
        app.ExitInstance();
    }
    // Starts the program with its command line; its document asks the script.
    bool start(const std::vector<std::string>& arguments = {}) {
        if (!app.InitInstance(arguments))
            return false;
        app.document->setPrompts(&prompts);
        return true;
    }
    // No message or error was shown in the run.
    void expectNothingShown() const {
        for (const std::u16string& message : prompts.messages)
            ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
        for (const std::u16string& error : prompts.errors)
            ADD_FAILURE() << QString::fromStdU16String(error).toStdString();
    }

    FakeDocumentPrompts prompts;
    CMy3DViewApp app;
};

// HOME and the XDG folders in a temporary folder, the options kept, and the
// remembered values of the add-joint and add-curve forms reset around a test.
class Fixture : public ::testing::Test {
protected:
    Fixture()
        : userFolders(folder), data("XDG_DATA_HOME", folder.file("data")),
          savedOptions(getApplicationOptions()) {
        QxAddGroupForm::resetRemembered();
        QxAddAnimationCurveForm::lastCurveShape() = 0;
    }
    ~Fixture() override {
        getApplicationOptions() = savedOptions;
        QxAddGroupForm::resetRemembered();
        QxAddAnimationCurveForm::lastCurveShape() = 0;
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    endToEnd::ScopedEnvironment data;
    QxApplicationOptions savedOptions;
};

} // namespace animStartup
