// The surface attribute routine driven through a scripted dialog, and the
// information text.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsSurfaceAttributes.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "figures/materials/QxTexture.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/nurbs_surface_edit_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace nurbs_surface_edit;

namespace {

// Stands in for dialog 303: remembers what it was shown, plays the user, and
// answers OK or Cancel.
class NurbsSurfaceAttributesScriptedDialog : public QxNurbsSurfaceAttributeDialog {
public:
    // Without a script the dialog hands the values back just as the routine filled them in, so
    // only the answer matters.
    explicit NurbsSurfaceAttributesScriptedDialog(bool ok, std::function<void(QxNurbsSurfaceAttributeValues&)> user = {})
        : answer(ok), script(std::move(user)) {}
    // The values arrive by reference, so what the script writes is what the routine reads back as
    // user input. The copy in shown is taken first and therefore holds what the routine offered,
    // not what the script made of it.
    bool run(QxNurbsSurfaceAttributeValues& values) override {
        shown = values;
        // The depth is sampled while the dialog is open, which is the only moment that tells
        // whether the routine holds the drawing lock while waiting for the user.
        if (manager != nullptr)
            lockDepthWhileShown = manager->lockDepth;
        if (script)
            script(values);
        return answer;
    }
    bool answer;
    std::function<void(QxNurbsSurfaceAttributeValues&)> script;
    QxNurbsSurfaceAttributeValues shown;
    // Borrowed and optional. A test sets it after construction when it wants the lock depth, and
    // it must outlive the call to run.
    CoreTestViewManager* manager = nullptr;
    // Stays at -1 until run has sampled a manager, so a dialog that never ran can't pass for one
    // shown at depth 0.
    int lockDepthWhileShown = -1;
};

// A surface that fails the test when its material changes outside the lock.
class LockCheckedSurface : public QxNurbsSurfaceFigure {
public:
    explicit LockCheckedSurface(const CoreTestViewManager* m) : manager(m) {}
    // The routine works on base pointers, and its calls land here because the method is virtual.
    // The expectation is not fatal: the material is still passed on to the base class, so the rest
    // of the test sees a normal figure.
    QxMaterial* setMaterial(QxMaterial* m) override {
        if (checking) {
            EXPECT_GT(manager->lockDepth, 0) << "material changed outside the drawing lock";
            ++changes;
        }
        return QxNurbsSurfaceFigure::setMaterial(m);
    }
    const CoreTestViewManager* manager;
    // Off during setup, where the first material is assigned with no lock held. While it is off,
    // calls are neither checked nor counted.
    bool checking = false;
    int changes = 0;
};

// The pointers are borrowed, so the owning vector must outlive the list. The order is kept, and it
// matters: the first surface supplies the values that the dialog shows.
std::vector<QxNurbsSurfaceFigure*>
nurbsSurfaceAttributesList(const std::vector<std::unique_ptr<QxNurbsSurfaceFigure>>& v) {
    std::vector<QxNurbsSurfaceFigure*> out;
    for (const auto& f : v)
        out.push_back(f.get());
    return out;
}

// A closed-in-u surface: nu columns, uniform periodic knots.
QxNurbsSurface* closedUSurface(int nu, int nv) {
    // A closed cubic direction takes nu + 2 * 3 + 1 knots, three more than an open one. For nu = 6
    // these are 0 to 12, 13 knots, and the periodic basis is complete between knots 3 and 9.
    std::vector<double> knotsU;
    for (int i = 0; i < nu + 7; ++i)
        knotsU.push_back(i);
    // The v direction is an open clamped cubic, so nv must be at least 4 to leave a span between
    // the end knots.
    return makeSurface(knotsU, nurbs_surface_edit::clampedKnots(nv, 3), nu, nv, 3, 3, true, false);
}

// Every trim has the same geometry, since the test that uses them looks only at how many there are
// and whether there are any.
void addTrims(QxNurbsSurfaceFigure& f, int count) {
    for (int k = 0; k < count; ++k)
        f.addTrimCurve(
            new QxNurbsCurve({0, 0, 1, 1}, 1, {{0.5, 0.5, 0, 1}, {1.5, 1.5, 0, 1}}, false),
            nullptr);
}

// Compares the flat lists of 3D points, u running fastest. Weights are not compared, and neither
// are the two column counts, so a test that cares about those has to check them itself.
bool sameNet(const QxNurbsSurface& a, const QxNurbsSurface& b) {
    const auto pa = controlPoints(a), pb = controlPoints(b);
    if (pa.size() != pb.size())
        return false;
    for (std::size_t k = 0; k < pa.size(); ++k)
        if (!(pa[k] == pb[k]))
            return false;
    return true;
}

} // namespace

// ---- information text ----------------------------------------------------------

TEST(NurbsSurfaceAttributesTest, SingleSurfaceTextIsTheSevenLines) {
    auto f = makeOpenFigure(4, 4);
    QxTexture brick;
    brick.name = u"brick";
    // Slot 0 is listed under the standard texture heading. The selection test below uses slots 1
    // and 6, which have headings of their own.
    f->setTextureBinding(0, &brick, 0, 0, 1, 1);
    EXPECT_EQ(makeNurbsSurfaceInformation({f.get()}), u"横:開いています。横次数:3\r\n"
                                                      u"横制御点数:4\r\n"
                                                      u"縦:開いています。縦次数:3\r\n"
                                                      u"縦制御点数:4\r\n"
                                                      u"\r\n"
                                                      u"標準テクスチャ:\r\n"
                                                      u"brick\r\n");

    // With no texture bound, the text stops after the four direction lines, without the blank line
    // or a heading. The count for the closed direction is the 6 stored columns, not the 9 that the
    // periodic basis runs over.
    auto closed = makeFigure(closedUSurface(6, 5));
    EXPECT_EQ(makeNurbsSurfaceInformation({closed.get()}), u"横:閉じています。横次数:3\r\n"
                                                           u"横制御点数:6\r\n"
                                                           u"縦:開いています。縦次数:3\r\n"
                                                           u"縦制御点数:5\r\n");
}

// With more than one surface the text changes from degrees and point counts to totals over the
// selection.
TEST(NurbsSurfaceAttributesTest, SelectionTextCountsSurfacesTrimsAndTextureNames) {
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    surfaces.push_back(makeOpenFigure(4, 4));
    surfaces.push_back(makeOpenFigure(5, 4));
    addTrims(*surfaces[0], 1);
    // One trim here and two there have to add up to the 3 in the text, so neither surface may be
    // skipped.
    addTrims(*surfaces[1], 2);
    // Code-unit order puts the surrogate pair (D83D ...) before U+FF21.
    QxTexture fullWidth, emoji, plain, plainAgain;
    fullWidth.name = u"\uFF21";
    emoji.name = u"\U0001F600";
    plain.name = u"b";
    plainAgain.name = u"b";
    // The name that sorts last is bound to the first surface, so a list in surface order would
    // fail the expected text.
    surfaces[0]->setTextureBinding(1, &fullWidth, 0, 0, 1, 1);
    surfaces[1]->setTextureBinding(1, &emoji, 0, 0, 1, 1);
    surfaces[0]->setTextureBinding(6, &plain, 0, 0, 1, 1);
    // Two different texture objects share the name b, and the text shows it once: names are merged
    // by their text, not by object.
    surfaces[1]->setTextureBinding(6, &plainAgain, 0, 0, 1, 1);

    const QxNurbsSurfaceAttributeValues values = makeNurbsSurfaceAttributeValues(nurbsSurfaceAttributesList(surfaces));
    EXPECT_TRUE(values.trimmed);
    // The first line has a full-width colon and the others an ASCII one. The comparison is exact,
    // so both forms and the \r\n line ends have to stay.
    EXPECT_EQ(values.information, u"曲面数：2\r\n"
                                  u"面上線の数:3\r\n"
                                  u"\r\n"
                                  u"凹凸テクスチャ:\r\n"
                                  u"\U0001F600\r\n"
                                  u"\uFF21\r\n"
                                  u"\r\n"
                                  u"発光テクスチャ:\r\n"
                                  u"b\r\n");
}

// A mixed flag doesn't blank its value: the field still carries the first surface's state. Degree
// u is 3 and 2 here, so it reads 3 with the flag set, while degree v is 3 on both and stays
// unflagged.
TEST(NurbsSurfaceAttributesTest, ValuesComeFromTheFirstSurfaceWithMixedFlags) {
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    surfaces.push_back(makeOpenFigure(4, 4, 3, 3));
    surfaces.push_back(makeOpenFigure(4, 4, 2, 3));
    QxMaterial red(u"red"), blue(u"blue");
    red.setDiffuse(0x0000FF);
    surfaces[0]->setMaterial(&red);
    surfaces[1]->setMaterial(&blue);
    // Only the second surface shows its polygon, so the value must be false and the display flag
    // set.
    surfaces[1]->showControlPolygon = true;

    const QxNurbsSurfaceAttributeValues v = makeNurbsSurfaceAttributeValues(nurbsSurfaceAttributesList(surfaces));
    EXPECT_EQ(v.material, &red);
    EXPECT_EQ(v.color, 0x0000FFu);
    EXPECT_TRUE(v.materialMixed);
    EXPECT_TRUE(v.displayMixed);
    EXPECT_FALSE(v.showControlPolygon);
    EXPECT_EQ(v.degreeU, 3);
    EXPECT_TRUE(v.degreeUMixed);
    EXPECT_FALSE(v.degreeVMixed);
    EXPECT_FALSE(v.closedUMixed);
    EXPECT_FALSE(v.drawPrecisionMixed);
    EXPECT_FALSE(v.trimmed);
}

// ---- editAttributes ---------------------------------------------------------------

TEST(NurbsSurfaceAttributesTest, ChangesHappenUnderTheLockWithOneRecordEach) {
    CoreTestDocument document;
    QxMaterial red(u"red"), blue(u"blue");
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    for (int k = 0; k < 2; ++k) {
        auto f = std::make_unique<LockCheckedSurface>(&document.viewManager);
        f->showSurface = false;
        f->setShape(makeSurface(nurbs_surface_edit::clampedKnots(5, 3),
                                nurbs_surface_edit::clampedKnots(4, 3), 5, 4, 3, 3));
        // Has to come before checking is switched on, because no lock is held here.
        f->setMaterial(&red);
        f->checking = true;
        surfaces.push_back(std::move(f));
    }
    // A deep enough reference for both surfaces, as the loop builds them from the same knots and
    // net.
    const QxNurbsSurface original(*surfaces[0]->getSurface());

    // Cancel: nothing changes, nothing is recorded.
    {
        QxCompoundUndoRecord compound;
        // The script edits the values although the answer is Cancel, which proves that the routine
        // drops them on the answer and not because nothing differed.
        NurbsSurfaceAttributesScriptedDialog cancel(false, [&](QxNurbsSurfaceAttributeValues& v) {
            v.material = &blue;
            v.degreeU = 2;
        });
        EXPECT_FALSE(
            QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), &document, cancel));
        EXPECT_EQ(compound.getRecordCount(), 0u);
        EXPECT_EQ(surfaces[0]->getMaterial(), &red);
        EXPECT_EQ(surfaces[0]->getSurface()->getDegree(kU), 3);
    }

    QxCompoundUndoRecord compound;
    NurbsSurfaceAttributesScriptedDialog ok(true, [&](QxNurbsSurfaceAttributeValues& v) {
        v.material = &blue;
        v.showControlPolygon = true;
        v.drawPrecision = 7;
        v.degreeU = 2;
    });
    ok.manager = &document.viewManager;
    // Selected so that the edit has a selection to clear and undo has one to bring back. Only the
    // second surface gets one.
    surfaces[1]->selectPart(1, true);
    ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), &document, ok));
    // The user is not kept waiting under the lock: the depth is 0 while the dialog is open, and 0
    // again once the changes are done.
    EXPECT_EQ(ok.lockDepthWhileShown, 0);
    EXPECT_EQ(document.viewManager.lockDepth, 0);
    ASSERT_EQ(compound.getRecordCount(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NE(dynamic_cast<QxNurbsSurfaceUndoRecord*>(compound.getRecord(k)), nullptr);
        auto* f = static_cast<LockCheckedSurface*>(surfaces[k].get());
        // Exactly one material change per surface, counted since checking was switched on.
        EXPECT_EQ(f->changes, 1);
        EXPECT_EQ(f->getMaterial(), &blue);
        EXPECT_TRUE(f->showControlPolygon);
        EXPECT_EQ(f->drawPrecision, 7);
        EXPECT_EQ(f->getSurface()->getDegree(kU), 2);
        EXPECT_TRUE(f->partSelection.empty());
        // Lowering the degree changes the number of knot lines, so the crease list must be resized
        // to match the new part count.
        EXPECT_EQ(f->creaseParts[0].size(), static_cast<std::size_t>(f->getPartCountU()));
    }

    // Undo restores every surface; redo applies the change again.
    for (auto& f : surfaces)
        static_cast<LockCheckedSurface*>(f.get())->checking = false;
    // Checking is off by now, so materials set by undo and redo are not held to the lock rule.
    ASSERT_TRUE(compound.undo());
    for (auto& f : surfaces) {
        EXPECT_EQ(f->getMaterial(), &red);
        EXPECT_FALSE(f->showControlPolygon);
        // The test never sets the precision before the edit, so 12 is the value a new figure
        // starts with.
        EXPECT_EQ(f->drawPrecision, 12);
        EXPECT_EQ(f->getSurface()->getKnotVector(kU), original.getKnotVector(kU));
        EXPECT_TRUE(sameNet(*f->getSurface(), original));
    }
    EXPECT_TRUE(surfaces[1]->isPartSelected(1, kU));
    ASSERT_TRUE(compound.redo());
    for (auto& f : surfaces) {
        EXPECT_EQ(f->getMaterial(), &blue);
        EXPECT_EQ(f->getSurface()->getDegree(kU), 2);
    }
}

// A pure raise goes through degree elevation and keeps the shape. Any lowering rebuilds uniform
// knots over the same control points, and the shape may move.
TEST(NurbsSurfaceAttributesTest, DegreeChangesPickElevationOrUniformRebuild) {
    struct Case {
        const char* name;
        int nu, degreeU, degreeV;
        int expectU, expectV;
        bool shapeKept;
    };
    // In the last case 5 points allow at most degree 4, so the requested 7 is cut to 4. Although u
    // goes up, lowering v sends the whole surface through the rebuild.
    const Case cases[] = {
        {"raise u 3 -> 4", 5, 4, 3, 4, 3, true},
        {"lower u 3 -> 2", 5, 2, 3, 2, 3, false},
        {"u 7 on 5 points, v lowered", 5, 7, 2, 4, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
        surfaces.push_back(makeOpenFigure(c.nu, 4));
        const QxNurbsSurface original(*surfaces[0]->getSurface());
        QxCompoundUndoRecord compound;
        NurbsSurfaceAttributesScriptedDialog ok(true, [&](QxNurbsSurfaceAttributeValues& v) {
            v.degreeU = c.degreeU;
            v.degreeV = c.degreeV;
        });
        // No document is passed, so the routine must also work without a view manager to lock.
        ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), nullptr, ok));
        const QxNurbsSurface& s = *surfaces[0]->getSurface();
        ASSERT_FALSE(s.isEmpty());
        EXPECT_EQ(s.getDegree(kU), c.expectU);
        EXPECT_EQ(s.getDegree(kV), c.expectV);
        if (c.shapeKept) {
            EXPECT_LT(shapeDistance(original, s), 1e-9);
        } else {
            // Uniform clamped knots over the unchanged net.
            EXPECT_TRUE(sameNet(s, original));
            // The vector has p zeros, then i / (n - p) from 0 to 1, then p ones, n + p + 1 in all.
            // For p = 2 and n = 5 that is 0, 0, 0, 1/3, 2/3, 1, 1, 1.
            const int p = c.expectU, n = c.nu;
            std::vector<double> expected(static_cast<std::size_t>(p), 0.0);
            for (int i = 0; i <= n - p; ++i)
                expected.push_back(double(i) / (n - p));
            expected.insert(expected.end(), static_cast<std::size_t>(p), 1.0);
            EXPECT_EQ(s.getKnotVector(kU), expected);
        }
    }
}

TEST(NurbsSurfaceAttributesTest, MixedDegreeLeftAloneStillRaisesTheLowerSurface) {
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    surfaces.push_back(makeOpenFigure(5, 4, 3, 3));
    surfaces.push_back(makeOpenFigure(5, 4, 2, 3));
    const QxNurbsSurface second(*surfaces[1]->getSurface());
    QxCompoundUndoRecord compound;
    // Only the precision is touched. The degree field still holds the first surface's 3 and is
    // applied to both surfaces, so the second goes from 2 to 3 by elevation, with its shape kept.
    NurbsSurfaceAttributesScriptedDialog ok(true, [](QxNurbsSurfaceAttributeValues& v) { v.drawPrecision = 8; });
    ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), nullptr, ok));
    EXPECT_TRUE(ok.shown.degreeUMixed);
    EXPECT_EQ(surfaces[0]->getSurface()->getDegree(kU), 3);
    EXPECT_EQ(surfaces[1]->getSurface()->getDegree(kU), 3);
    EXPECT_LT(shapeDistance(second, *surfaces[1]->getSurface()), 1e-9);
}

TEST(NurbsSurfaceAttributesTest, OpeningAndClosingKeepTheShape) {
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    surfaces.push_back(makeFigure(closedUSurface(6, 4)));
    const QxNurbsSurface original(*surfaces[0]->getSurface());
    // This reference is read after both edits, so the test depends on the figure keeping the same
    // surface object and changing it in place.
    const QxNurbsSurface& s = *surfaces[0]->getSurface();

    QxCompoundUndoRecord compound;
    NurbsSurfaceAttributesScriptedDialog untick(true, [](QxNurbsSurfaceAttributeValues& v) { v.closedU = false; });
    ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), nullptr, untick));
    ASSERT_FALSE(s.isEmpty());
    EXPECT_FALSE(s.isClosed(kU));
    EXPECT_EQ(s.getControlPointCount(kU), 6 + 2 + 1); // seam raised to 3, then doubled
    // The opened knots start at 0 again, whereas the periodic range began at knot 3. The shape
    // comparison maps each range to 0 .. 1, so the shift doesn't count as a difference.
    EXPECT_EQ(s.getKnotVector(kU).front(), 0.0);
    EXPECT_LT(shapeDistance(original, s), 1e-9);
    const int nu = s.getControlPointCount(kU);
    for (int j = 0; j < s.getControlPointCount(kV); ++j)
        EXPECT_TRUE(controlPoint(s, 0, j) == controlPoint(s, nu - 1, j)) << j;

    NurbsSurfaceAttributesScriptedDialog tick(true, [](QxNurbsSurfaceAttributeValues& v) { v.closedU = true; });
    ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), nullptr, tick));
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.isClosed(kU));
    // The first and last columns coincide, so closing drops one of them, 9 to 8. It does not go
    // back to 6, since the knots inserted at the seam remain.
    EXPECT_EQ(s.getControlPointCount(kU), nu - 1);
    EXPECT_LT(shapeDistance(original, s), 1e-9);
}

// The end columns lie at x = 0 and x = 4, so there is no seam to join. The net is kept, the shape
// is given up, and only u gets new knots.
TEST(NurbsSurfaceAttributesTest, ClosingDifferingEndsReknotsUniformlyAsClosed) {
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    surfaces.push_back(makeOpenFigure(5, 4));
    const QxNurbsSurface original(*surfaces[0]->getSurface());
    QxCompoundUndoRecord compound;
    NurbsSurfaceAttributesScriptedDialog tick(true, [](QxNurbsSurfaceAttributeValues& v) { v.closedU = true; });
    ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), nullptr, tick));
    const QxNurbsSurface& s = *surfaces[0]->getSurface();
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.isClosed(kU));
    EXPECT_TRUE(sameNet(s, original));
    std::vector<double> expected;
    // Twelve knots, running from 0 to 11/12: the divisor is the knot count, so the last one stays
    // below 1.
    const int total = 5 + 2 * 3 + 1;
    for (int i = 0; i < total; ++i)
        expected.push_back(double(i) / total);
    EXPECT_EQ(s.getKnotVector(kU), expected);
    EXPECT_EQ(s.getKnotVector(kV), original.getKnotVector(kV));
}

// A surface whose closed box showed a mixed state keeps its own closedness when
// another value forces the general rebuild, so its knots always fit it.
TEST(NurbsSurfaceAttributesTest, MixedClosedStateSurvivesAGeneralRebuild) {
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> surfaces;
    surfaces.push_back(makeOpenFigure(6, 5));
    surfaces.push_back(makeFigure(closedUSurface(6, 5)));
    // Saved before the edit, because the comparison below needs the knots as they were.
    const std::vector<double> closedKnots = surfaces[1]->getSurface()->getKnotVector(kU);
    QxCompoundUndoRecord compound;
    // Lowering v forces the rebuild. The closed box still holds the open state of the first
    // surface, which must not be applied to the second: its 13 knots fit 6 columns only while u is
    // closed, as an open cubic would need 10.
    NurbsSurfaceAttributesScriptedDialog ok(true, [](QxNurbsSurfaceAttributeValues& v) { v.degreeV = 2; });
    ASSERT_TRUE(QxNurbsSurfaceFigure::editAttributes(compound, nurbsSurfaceAttributesList(surfaces), nullptr, ok));
    EXPECT_TRUE(ok.shown.closedUMixed);
    const QxNurbsSurface& s = *surfaces[1]->getSurface();
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.isClosed(kU));
    EXPECT_EQ(s.getKnotVector(kU), closedKnots);
    EXPECT_EQ(s.getDegree(kV), 2);
    EXPECT_FALSE(surfaces[0]->getSurface()->isClosed(kU));
}
