// Undo and redo of a change to one user coordinate system's values.

#include "document/QxUcsBackupRecord.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxExtraDataStore.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a change can touch, for comparison.
struct SystemValues {
    std::u16string name;
    Qx3DPoint origin, x, y, z;
    bool savedViewValid;
    double panX;
    std::array<Qx3DPoint, 3> plane;
    int extraSize;

    // The values are copied out because the system itself changes during the test. The frame comes
    // back through four output arguments, so it is filled in the body and not in the initialiser
    // list.
    explicit SystemValues(const QxUserCoordinateSystem& s)
        : name(s.name), savedViewValid(s.savedViewValid), panX(s.savedView.panX),
          plane(s.drawingPlane), extraSize(getExtraDataSize(s.extraData, u"note")) {
        s.getCoordinateSystem(origin, x, y, z);
    }
};

void expectSame(const SystemValues& a, const SystemValues& b) {
    EXPECT_EQ(a.name, b.name);
    for (const auto& [p, q] : {std::pair{a.origin, b.origin}, std::pair{a.x, b.x},
                               std::pair{a.y, b.y}, std::pair{a.z, b.z}}) {
        EXPECT_NEAR(p.x, q.x, 1e-12);
        EXPECT_NEAR(p.y, q.y, 1e-12);
        EXPECT_NEAR(p.z, q.z, 1e-12);
    }
    EXPECT_EQ(a.savedViewValid, b.savedViewValid);
    EXPECT_EQ(a.panX, b.panX);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.plane[i].x, b.plane[i].x);
    EXPECT_EQ(a.extraSize, b.extraSize);
}

QxUserCoordinateSystem ucsBackupRecordMakeSystem() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    m(0, 3) = 5; // origin (5, 0, 0)
    return QxUserCoordinateSystem(u"作業面", m);
}

} // namespace

TEST(UcsBackupRecord, UndoAndRedoExchangeEveryValueOfTheSystem) {
    QxUserCoordinateSystem system = ucsBackupRecordMakeSystem();
    const SystemValues before(system);

    // The record has to be made before the system changes: it captures the old values, and undo
    // exchanges them with those the system holds then.
    auto* record = new QxUcsBackupRecord(system);
    QxCompoundUndoRecord compound;
    compound.addRecord(record);
    // The change the record backs up: every value at once.
    system.name = u"回転した面";
    // The arguments are x direction, origin and y direction. Both directions are perpendicular
    // unit vectors, so z stays (0, 0, 1) while the frame makes a quarter turn about it.
    ASSERT_TRUE(system.setCoordinateSystem(Qx3DPoint(0, 1, 0), Qx3DPoint(1, 2, 3),
                                           Qx3DPoint(-1, 0, 0)));
    system.savedViewValid = true;
    system.savedView.panX = 4;
    system.setDrawingPlane(Qx3DPoint(9, 0, 0), Qx3DPoint(9, 1, 0), Qx3DPoint(9, 0, 1));
    const std::uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(setExtraData(system.extraData, u"note", bytes, 3));
    const SystemValues after(system);

    std::u16string name = u"x";
    record->getName(name);
    EXPECT_TRUE(name.empty()) << "a swap record has no history text";

    ASSERT_TRUE(compound.undo());
    expectSame(SystemValues(system), before);
    // The conversions follow the restored frame.
    Qx3DPoint p(5, 0, 0);
    // World (5, 0, 0) is the restored origin, so its x is 0. In the changed frame the offset from
    // (1, 2, 3) would be (4, -2, -3), and its x along (0, 1, 0) would be -2.
    QxUcs::worldToUcs(&system, p);
    EXPECT_EQ(p.x, 0);

    ASSERT_TRUE(compound.redo());
    expectSame(SystemValues(system), after);
    // The second undo shows that redo put the old values back into the record; a one-way restore
    // would fail here.
    ASSERT_TRUE(compound.undo());
    expectSame(SystemValues(system), before);
}
