// The torus attribute form: the visible radii and back, and the OK rule on
// the radii.

#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaTorusPropertyForm.h"
#include "tests/metaball/meta_kind_form_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The radii given here are field radii. The figure gets them through the element set on it, not
// through setters of its own.
std::unique_ptr<QxMetaTorusFigure> makeTorus(double outer, double inner) {
    auto f = std::make_unique<QxMetaTorusFigure>();
    f->setShape(new QxMetaTorusElement(
        QxMetaTorusShape{{Qx3DPoint(1, 2, 3), {0.0, 0.0, 0.0}, 1.0, 1.0}, outer, inner},
        {255, 255, 255}, nullptr));
    return f;
}

} // namespace

TEST(MetaTorusForm, ShowsTheVisibleRadiiAndTypedValuesComeBack) {
    KindFormDocument doc;
    QxMaterial::setActiveDocument(&doc);
    std::vector<std::unique_ptr<QxMetaTorusFigure>> tori;
    tori.push_back(makeTorus(3.0, 1.0));
    QxMetaTorusPropertyForm form;
    form.fill(rawFigures(tori), QxUserCoordinates());
    EXPECT_FLOAT_EQ(form.outer, float(2.454202018947407));
    EXPECT_FLOAT_EQ(form.inner, float(1.545797981052593));
    double o = 0, i = 0;
    // The way back from visible radii: the mean 2 is the ring radius, and half the difference,
    // 0.4542, divided by the ratio gives a tube radius of 1, hence 2 + 1 and 2 - 1.
    QxMetaTorusPropertyForm::radiiFromVisible(2.454202018947407, 1.545797981052593, o, i);
    EXPECT_NEAR(o, 3.0, 1e-12);
    EXPECT_NEAR(i, 1.0, 1e-12);

    // Typed visible radii 2.5 and 1.5 over a figure.
    form.outer = 2.5f;
    form.inner = 1.5f;
    ASSERT_TRUE(form.accept().empty());
    // The ring radius stays 2 and the visible tube 0.5 becomes a field tube of about 1.1008, so
    // the figure stores roughly 3.1008 and 0.8992. Both typed values are exact as floats, which
    // lets the check below be as tight as 1e-12.
    form.applyTo(*tori[0], QxUserCoordinates());
    QxMetaTorusPropertyForm::visibleRadii(tori[0]->getOuterRadius(), tori[0]->getInnerRadius(), o,
                                          i);
    EXPECT_NEAR(o, 2.5, 1e-12);
    EXPECT_NEAR(i, 1.5, 1e-12);
    EXPECT_EQ(tori[0]->getElement()->getOuterRadius(), tori[0]->getOuterRadius());
    // The figures are destroyed while their document is still the active one. Left to the end of
    // the scope, they would go after the active document has been reset.
    tori.clear();
    QxMaterial::setActiveDocument(nullptr);
}

TEST(MetaTorusForm, OkRefusesAnInnerRadiusAboveTheOuterOne) {
    const std::u16string message = u"外半径は、内半径より大きな値を指定してください。";
    struct Case {
        // The inner radius comes first, so {2, 1} is the case with the inner one larger.
        float inner, outer;
        bool refused;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {2.0f, 1.0f, true}, {1.0f, 1.0f, false}, {1.0f, 2.0f, false}, {nan, 1.0f, true}};
    // Equal radii pass. NaN is refused although every ordering comparison with it is false, so the
    // check has to ask whether inner <= outer holds, not whether inner > outer does.
    for (const Case& c : cases) {
        QxMetaTorusPropertyForm form;
        form.inner = c.inner;
        form.outer = c.outer;
        EXPECT_EQ(form.accept(), c.refused ? message : std::u16string()) << c.inner;
    }
}

TEST(MetaTorusForm, WarpSizeFollowsTheShownRadii) {
    QxMetaTorusPropertyForm form;
    form.outer = 3.0f;
    form.inner = 1.0f;
    float x = 0, y = 0, z = 0;
    // The size comes from the form's own fields, so no figure and no call of fill is needed first.
    form.warpSize(x, y, z);
    EXPECT_FLOAT_EQ(x, 6.0f);
    EXPECT_FLOAT_EQ(y, 6.0f);
    EXPECT_FLOAT_EQ(z, 4.0f);
}
