// A user's round trip through the exchange formats in the started program:
// File > "読み込み(R)..." with the STL type, whose "設定..." turns the file's
// Y-up axis to Z-up, imports an assimp-written cube where the file puts it;
// Undo and Redo take it away and bring it back; "書き出し(&U)" > "3DS(&3)..."
// with "設定..." turning Z-up to Y-up writes a file assimp reads with the same
// counts, leaves the document as it was and heads the recent list.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/QxMainMenu.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/threeds/Qx3dsExportCommand.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/assimp_peer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Answers, once, the first visible modal dialog that `wanted` accepts.
class RoundTripModalAnswer : public QObject {
public:
    RoundTripModalAnswer(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> answer)
        : wanted_(std::move(wanted)), answer_(std::move(answer)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answered || modal == nullptr || !modal->isVisible() || !wanted_(modal))
                return;
            answered = true;
            timer_.stop();
            answer_(modal);
        });
        timer_.start();
    }
    bool answered = false;

private:
    std::function<bool(QWidget*)> wanted_;
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
};

bool roundTripIsNamed(QWidget* widget, const char* id) {
    return widget->objectName() == QLatin1String(id);
}

// Ticks check box `checkId` of an option dialog and presses its OK.
void roundTripTickAndAccept(QWidget* options, const char* checkId) {
    auto* check = options->findChild<QCheckBox*>(QString::fromLatin1(checkId));
    auto* ok = options->findChild<QPushButton*>(QStringLiteral("1"));
    if (check == nullptr || ok == nullptr) {
        ADD_FAILURE() << "option dialog without check " << checkId << " or OK";
        options->close();
        return;
    }
    check->setChecked(true);
    ok->click();
}

// Types `name` into a file dialog's name field, as a user's keys do.
void roundTripTypeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, name);
}

// A Y-up box 1 × 2 × 3 away from the origin, written as binary STL by
// assimp from an OBJ description.
std::vector<Qx3DPoint> roundTripWriteAssimpBox(const WqzTestFolder& folder,
                                               const std::string& stlPath) {
    const std::vector<Qx3DPoint> corners = {{1, 10, 100}, {2, 10, 100}, {2, 12, 100},
                                            {1, 12, 100}, {1, 10, 103}, {2, 10, 103},
                                            {2, 12, 103}, {1, 12, 103}};
    std::string obj;
    for (const Qx3DPoint& p : corners)
        obj += "v " + std::to_string(p.x) + ' ' + std::to_string(p.y) + ' ' + std::to_string(p.z) +
               '\n';
    obj += "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\n"
           "f 2 3 7\nf 2 7 6\nf 3 4 8\nf 3 8 7\nf 4 1 5\nf 4 5 8\n";
    const std::string objPath = folder.file("box.obj");
    writeWholeFile(objPath, std::vector<std::uint8_t>(obj.begin(), obj.end()));
    const std::string error = assimpConvert(objPath, "stlb", stlPath);
    EXPECT_TRUE(error.empty()) << error;
    return corners;
}

std::vector<Qx3DPoint> roundTripSorted(std::vector<Qx3DPoint> points) {
    std::sort(points.begin(), points.end(), [](const Qx3DPoint& a, const Qx3DPoint& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    return points;
}

QxTriangleMeshFigure* roundTripOnlyMesh(CMy3DViewDoc& document) {
    if (document.getFigureList().size() != 1)
        return nullptr;
    return dynamic_cast<QxTriangleMeshFigure*>(document.getFigureList().front());
}

class ExchangeRoundTripStartupTest : public ExchangeStartupFixture {};

TEST_F(ExchangeRoundTripStartupTest, StlImportUndoRedoThenThreeDsExportReadByAssimp) {
    start();
    CMy3DViewApp& program = app;
    CMainFrame& frame = *program.mainFrame;
    CMy3DViewDoc& document = *program.document;
    const std::string stlPath = folder_.file("cube.stl");
    const std::vector<Qx3DPoint> corners = roundTripWriteAssimpBox(folder_, stlPath);
    ASSERT_EQ(assimpReadCounts(stlPath).faces, 12u);

    // File > 読み込み(R)...: the STL type, its options, the file, then the
    // placement dialog keeping the file's position.
    QAction* import = menuWalk::placedItem(frame, QxFileCommand::import);
    ASSERT_NE(import, nullptr);
    std::unique_ptr<RoundTripModalAnswer> importOptions;
    RoundTripModalAnswer open(
        [](QWidget* modal) { return qobject_cast<QxFileIODlg*>(modal) != nullptr; },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QxFileIODlg*>(modal);
            dialog->selectFileType(8);
            ASSERT_TRUE(dialog->settingsButton()->isEnabled());
            importOptions = std::make_unique<RoundTripModalAnswer>(
                [](QWidget* options) { return roundTripIsNamed(options, "744"); },
                [](QWidget* options) {
                    EXPECT_EQ(options->windowTitle(), QStringLiteral("STLファイル読み込みの設定"));
                    roundTripTickAndAccept(options, "2354");
                });
            dialog->settingsButton()->click();
            dialogTest::chooseFile(*dialog, QString::fromStdString(stlPath));
            static_cast<QDialog*>(dialog)->accept();
        });
    RoundTripModalAnswer placement(
        [](QWidget* modal) { return qobject_cast<QxImportPositionDlg*>(modal) != nullptr; },
        [](QWidget* modal) {
            auto* keep = modal->findChild<QRadioButton*>(QStringLiteral("1261"));
            ASSERT_NE(keep, nullptr);
            keep->click();
            modal->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
    ASSERT_TRUE(menuWalk::choose(frame, *import));
    ASSERT_TRUE(open.answered);
    ASSERT_TRUE(importOptions && importOptions->answered);
    EXPECT_TRUE(placement.answered);
    EXPECT_TRUE(document.exchangeOptions.stl.inputTopYtoZ);

    // One mesh of 12 triangles, turned (x, y, z) -> (z, x, y), where the file
    // put it.
    QxTriangleMeshFigure* mesh = roundTripOnlyMesh(document);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangleCount(), 12);
    std::vector<Qx3DPoint> turned;
    for (const Qx3DPoint& p : corners)
        turned.emplace_back(p.z, p.x, p.y);
    std::vector<Qx3DPoint> imported;
    mesh->getVertices(imported);
    EXPECT_EQ(roundTripSorted(imported), roundTripSorted(turned));

    // Undo and Redo from the Edit menu.
    QAction* undo = menuWalk::placedItem(frame, QxFrameCommand::undo);
    QAction* redo = menuWalk::placedItem(frame, QxFrameCommand::redo);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    ASSERT_TRUE(menuWalk::choose(frame, *undo));
    EXPECT_TRUE(document.getFigureList().empty());
    ASSERT_TRUE(menuWalk::choose(frame, *redo));
    mesh = roundTripOnlyMesh(document);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangleCount(), 12);
    std::vector<Qx3DPoint> redone;
    mesh->getVertices(redone);
    EXPECT_EQ(roundTripSorted(redone), roundTripSorted(turned));

    // 書き出し(&U) > 3DS(&3)...: the name typed first, then "設定..." turning
    // Z-up to Y-up; the typed name is what gets written.
    document.updateFigureStatistics();
    QAction* export3ds = menuWalk::placedItem(frame, Qx3dsCommand::export3ds);
    ASSERT_NE(export3ds, nullptr);
    std::unique_ptr<RoundTripModalAnswer> exportOptions;
    RoundTripModalAnswer save(
        [](QWidget* modal) { return qobject_cast<QFileDialog*>(modal) != nullptr; },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->setDirectory(QString::fromStdString(folder_.file("")));
            roundTripTypeName(*dialog, QStringLiteral("cube"));
            auto* settings = dialog->findChild<QPushButton*>(QStringLiteral("1861"));
            ASSERT_NE(settings, nullptr);
            exportOptions = std::make_unique<RoundTripModalAnswer>(
                [](QWidget* options) { return roundTripIsNamed(options, "746"); },
                [](QWidget* options) { roundTripTickAndAccept(options, "2353"); });
            settings->click();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_EQ(edit->text(), QStringLiteral("cube")) << "the option dialog kept the typed name";
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the save dialog did not take the typed name";
                dialog->reject();
            }
        });
    ASSERT_TRUE(menuWalk::choose(frame, *export3ds));
    ASSERT_TRUE(save.answered);
    ASSERT_TRUE(exportOptions && exportOptions->answered);
    EXPECT_TRUE(document.exchangeOptions.threeDs.outputTopZtoY);

    const std::string written = folder_.file("cube.3ds");
    const AssimpSceneCounts counts = assimpReadCounts(written);
    EXPECT_TRUE(counts.error.empty()) << counts.error;
    EXPECT_EQ(counts.meshes, 1u);
    EXPECT_EQ(counts.faces, 12u);
    std::vector<Qx3DPoint> after;
    mesh->getVertices(after);
    EXPECT_EQ(after, redone) << "the export leaves the document's coordinates";
    ASSERT_FALSE(program.recentFiles.entries().empty());
    EXPECT_EQ(program.recentFiles.entries().front(), written);
    document.setModified(false);
}

} // namespace
