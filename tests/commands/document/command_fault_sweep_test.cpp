// A subdivision step and a mesh boolean under memory and thread faults swept
// across the command: at every point the program goes on, and either the
// command is whole (its one history entry) or the figures and the history are
// as before and a message with text says which ran out.

#include "commands/document/QxMeshBooleanCommand.h"
#include "commands/document/QxSDivSurfaceCommands.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxResourceShortage.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMeshBooleanForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

using fault_injection::AllocationFault;
using fault_injection::ThreadStartFault;

QxTriangleMeshShape* sweepBox(const Qx3DPoint& lo, const Qx3DPoint& hi) {
    std::vector<Qx3DPoint> points;
    for (const Qx3DPoint& unit : mesh_test::cubePoints)
        points.emplace_back(lo.x + unit.x * (hi.x - lo.x), lo.y + unit.y * (hi.y - lo.y),
                            lo.z + unit.z * (hi.z - lo.z));
    return makeMesh(points, mesh_test::cubeTris);
}

class CommandFaultSweepTest : public CommandFixture {
protected:
    std::size_t historySize() const { return document->undoHistory().historyBox().recordEntryCount(); }

    // The command as the main frame's boundary runs it.
    void runAsCommand(const std::function<void()>& command) {
        try {
            command();
        } catch (const std::bad_alloc&) {
            const fault_injection::Exempt shown;
            prompts.errors.push_back(outOfMemoryMessage);
        } catch (const std::system_error& error) {
            if (!isThreadShortage(error))
                throw;
            const fault_injection::Exempt shown;
            prompts.errors.push_back(threadShortageMessage);
        }
    }

    void sweepBoolean(const std::vector<QxTriangleMeshShape*>& shapes,
                      fault_injection::SweepShape shape = {});

    // Sweeps allocation and thread-start faults over `command`. `state` reads
    // what the document holds (compared before and after a refused point).
    void sweep(const std::function<void()>& command, const std::function<std::string()>& state,
               fault_injection::SweepShape shape = {}) {
        const std::string before = state();
        std::uint64_t allocations = 0;
        std::uint64_t threads = 0;
        {
            ThreadStartFault countingThreads(UINT64_MAX);
            allocations = fault_injection::allocationsOf([&] { runAsCommand(command); });
            threads = countingThreads.counted();
        }
        ASSERT_EQ(historySize(), 1u) << "the command runs whole";
        ASSERT_TRUE(prompts.errors.empty());
        const std::string whole = state();
        ASSERT_NE(whole, before);
        ASSERT_TRUE(document->undoLastEdit());
        document->undoHistory().clearUndoRecords();
        ASSERT_EQ(state(), before);

        const auto check = [&](const std::string& where) {
            std::vector<std::u16string> shown = prompts.errors;
            shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
            prompts.errors.clear();
            prompts.messages.clear();
            if (historySize() == 1) {
                EXPECT_EQ(state(), whole) << where;
                ASSERT_TRUE(document->undoLastEdit()) << where;
                document->undoHistory().clearUndoRecords();
            } else {
                EXPECT_EQ(historySize(), 0u) << where;
                ASSERT_FALSE(shown.empty()) << where << ": nothing done and nothing said";
                for (const std::u16string& text : shown)
                    EXPECT_FALSE(text.empty()) << where;
            }
            EXPECT_EQ(state(), before) << where;
            EXPECT_EQ(views.lockDepth, 0) << where;
        };
        for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(allocations, shape)) {
            {
                AllocationFault refusing(fault.plan());
                runAsCommand(command);
            }
            check(fault.describe(allocations));
        }
        for (std::uint64_t point = 1; point <= threads + 1; ++point) {
            {
                ThreadStartFault fault(point);
                runAsCommand(command);
            }
            check("thread start " + std::to_string(point));
        }
    }
};

TEST_F(CommandFaultSweepTest, SubdivisionStep) {
    std::unique_ptr<QxSDivSurfaceFigure> figure = sdivfig::makeCubeFigure();
    figure->setMaterial(document->getMaterialList().front());
    figure->select(true);
    QxSDivSurfaceFigure* cube = figure.release();
    document->addFigure(cube);
    sweep([&] { onSubdivideSDivSurface(*document); },
          [&] {
              return std::to_string(document->getFigureList().size()) + " figures, " +
                     std::to_string(cube->controlMesh()->faceCount) + " faces";
          });
}

// The boolean (subtraction) of two meshes, swept with `shape`.
void CommandFaultSweepTest::sweepBoolean(const std::vector<QxTriangleMeshShape*>& shapes,
                                         fault_injection::SweepShape shape) {
    QxMeshBooleanForm::resetRemembered();
    for (QxTriangleMeshShape* made : shapes) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(made);
        mesh->setMaterial(document->getMaterialList().front());
        document->addFigure(mesh);
        mesh->select(true);
    }
    ScriptedFormDialog<QxMeshBooleanForm> dialog([](QxMeshBooleanForm& form) {
        form.operation = 1;
        return form.accept();
    });
    sweep([&] { onMeshBoolean(*document); },
          [&] {
              std::string text = std::to_string(document->getFigureList().size()) + " figures:";
              for (const QxModelFigure* f : document->getFigureList())
                  if (const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(f))
                      text += " " + std::to_string(mesh->getMesh()->getFaceCount());
              return text;
          },
          shape);
    QxMeshBooleanForm::resetRemembered();
}

TEST_F(CommandFaultSweepTest, MeshBoolean) {
    sweepBoolean({sweepBox({0, 0, 0}, {2, 2, 2}), sweepBox({1, 1.3, 0.7}, {3.1, 3.2, 2.9})});
}

// A wavy grid of side x side points, 2 units across, at height z, moved by
// shift along x and y.
QxTriangleMeshShape* wavyLid(int side, double z, double shift) {
    return makeGrid(side, [=](int i, int j) {
        return Qx3DPoint(shift + 2.0 * i / (side - 1), shift + 2.0 * j / (side - 1),
                         z + 0.05 * std::sin(0.3 * i) * std::cos(0.2 * j));
    });
}

// Two wavy grids of some 12000 triangles each: the boolean's passes run on
// the team, and are sampled.
TEST_F(CommandFaultSweepTest, LargeMeshBoolean) {
    sweepBoolean({wavyLid(78, 0.0, 0.0), wavyLid(78, 0.02, 0.37)}, {0, 24, 10});
}

// Two wavy grids of some 23700 triangles each: large enough that the two
// meshes' steps run side by side and every region's mesh is made while the
// verdicts are found; sampled.
TEST_F(CommandFaultSweepTest, LargerMeshBooleanWithMeshesSideBySide) {
    sweepBoolean({wavyLid(110, 0.0, 0.0), wavyLid(110, 0.02, 0.37)}, {0, 16, 8});
}

} // namespace
