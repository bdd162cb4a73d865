// The light property dialog's rules without its controls: what each kind
// enables, the line light's second end point, the softness bar and the
// detail dialogs' write-back.

#include "figures/basic/QxLightDetailDialogs.h"
#include "materials/lights/QxLightPropertyForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LF = QxLightPropertyForm;

// Sets the spot fall-off flag to 1 so that a test can see it being cleared. The fields not written
// here keep the defaults of the values type, and later checks count on zeros there for the
// position, the direction and the size.
QxLightPropertyValues lightFormValues(const std::u16string& kind, int attenuate, int shadow,
                                      float softness) {
    QxLightPropertyValues v;
    v.kindName = kind;
    v.attenuationEnabled = attenuate;
    v.shadowing = shadow;
    v.softness = softness;
    v.spotAttenuationEnabled = 1;
    return v;
}

// Detail dialogs that answer with fixed values, or Cancel.
class LightPropertyScriptedDetails : public QxLightDetailDialogs {
public:
    // What the dialogs return; false stands for Cancel.
    bool answer = true;
    // Counts dialogs opened, so a kind without details can be shown to open none.
    int calls = 0;
    // All five dialogs share one edit that overwrites the same fields. Any difference in what
    // arrives in the form is therefore the form's own choice by kind.
    bool runAttenuation(QxLightPropertyValues& v) override { return edit(v); }
    bool runSpotDetails(QxLightPropertyValues& v) override { return edit(v); }
    bool runBeamDetails(QxLightPropertyValues& v) override { return edit(v); }
    bool runLineDetails(QxLightPropertyValues& v) override { return edit(v); }
    bool runAreaDetails(QxLightPropertyValues& v) override { return edit(v); }

private:
    // Writes its changes before it returns, even when the answer is Cancel. The form must
    // therefore drop a refused edit itself and cannot count on the dialog having left the values
    // alone.
    bool edit(QxLightPropertyValues& v) {
        ++calls;
        // Every field changes; the form takes back only the dialog's own.
        v.spotExtentDegrees = 12.0f;
        v.squareLight = 1;
        v.size = 7.0f;
        v.areaLightPrecision = 9;
        v.spotAttenuationEnabled = 0;
        v.attenuation[1] = 0.5;
        v.spotAttenuationStartRatio = 0.25;
        // Power and position belong to no detail dialog; 99 turning up in the form would mean that
        // the whole set was copied back.
        v.power = 99.0f;
        v.position[0] = 99.0f;
        return answer;
    }
};

} // namespace

TEST(LightPropertyFormTest, EachKindEnablesItsControls) {
    // The attenuate box and its button are separate columns because the button also depends on the
    // box being ticked, which the next test covers. The captions differ for the line light alone,
    // whose direction fields show a second end point.
    struct Row {
        const char16_t* kind;
        bool direction, attenuate, attenuationButton, softness, precision, details;
        const char16_t* positionCaption;
        const char16_t* directionCaption;
    };
    const Row rows[] = {
        {u"平行光源", true, false, false, true, true, false, u"位置", u"方向（ベクトル）"},
        {u"スポットライト", true, true, true, true, true, true, u"位置", u"方向（ベクトル）"},
        {u"点光源", false, true, true, true, true, false, u"位置", u"方向（ベクトル）"},
        {u"ビーム光源", true, true, true, true, true, true, u"位置", u"方向（ベクトル）"},
        {u"線光源", true, true, true, false, false, true, u"位置1", u"位置2"},
        {u"面光源", true, true, true, false, false, true, u"位置", u"方向（ベクトル）"},
    };
    for (const Row& row : rows) {
        // Attenuation, shadows and softness are all on, so a control found disabled here is
        // disabled by the kind and not by one of those switches.
        const LF form(lightFormValues(row.kind, 1, 1, 1.0f));
        // The row's index names the failing kind: 0 is the parallel light and 4 the line light.
        SCOPED_TRACE(static_cast<int>(&row - rows));
        EXPECT_EQ(form.isEnabled(LF::directionGroup), row.direction);
        EXPECT_EQ(form.isEnabled(LF::directionX), row.direction);
        EXPECT_EQ(form.isEnabled(LF::attenuateCheck), row.attenuate);
        EXPECT_EQ(form.isEnabled(LF::attenuationButton), row.attenuationButton);
        EXPECT_EQ(form.isEnabled(LF::softnessEdit), row.softness);
        EXPECT_EQ(form.isEnabled(LF::softnessBar), row.softness);
        EXPECT_EQ(form.isEnabled(LF::precisionEdit), row.precision);
        EXPECT_EQ(form.isEnabled(LF::detailsButton), row.details);
        EXPECT_EQ(form.positionCaption(), row.positionCaption);
        EXPECT_EQ(form.directionCaption(), row.directionCaption);
        // Never disabled by the kind.
        for (const int id : {int(LF::positionX), int(LF::shadowCheck), int(LF::intensityEdit),
                             int(LF::colourButton), int(LF::kindList)})
            EXPECT_TRUE(form.isEnabled(id)) << id;
    }
}

TEST(LightPropertyFormTest, ShadowSoftnessAndAttenuationSwitchTheirControls) {
    // Softness 0 keeps the precision off with shadows on.
    LF point(lightFormValues(u"点光源", 0, 1, 0.0f));
    // Precision needs shadows on, a softness above 0 and a kind that has softness. Here the
    // softness of 0 alone keeps it off.
    EXPECT_TRUE(point.isEnabled(LF::softnessEdit));
    EXPECT_FALSE(point.isEnabled(LF::precisionEdit));
    EXPECT_FALSE(point.isEnabled(LF::attenuationButton));

    // The bar: 37 gives 3.7 and the precision; typing 12 puts it at its end.
    point.scrollSoftness(QxScrollAction::ThumbTrack, 37);
    // The bar counts tenths: 37 / 10 = 3.7.
    EXPECT_FLOAT_EQ(point.values.softness, 3.7f);
    EXPECT_EQ(point.softnessBarPosition(), 37);
    EXPECT_TRUE(point.isEnabled(LF::precisionEdit));
    // A page moves the bar by 10 from where it stands, 37 + 10 = 47. The position argument matters
    // for ThumbTrack but not here, where 0 is passed.
    point.scrollSoftness(QxScrollAction::PageRight, 0);
    EXPECT_EQ(point.softnessBarPosition(), 47);
    point.values.softness = 12.0f;
    // The form does not notice a direct write to its values, so the field is written first and the
    // handler called after it, as when a control reports a change. The bar for 12 would stand at
    // 120 and is held at its end, 100.
    point.softnessTyped();
    EXPECT_EQ(point.softnessBarPosition(), 100);
    point.values.softness = 0.0f;
    point.softnessTyped();
    EXPECT_FALSE(point.isEnabled(LF::precisionEdit));

    // Shadows off, then on again with a softness.
    point.values.shadowing = 0;
    point.shadowClicked();
    EXPECT_FALSE(point.isEnabled(LF::softnessEdit));
    point.values.shadowing = 1;
    point.values.softness = 2.0f;
    point.shadowClicked();
    EXPECT_TRUE(point.isEnabled(LF::softnessEdit));
    EXPECT_TRUE(point.isEnabled(LF::precisionEdit));

    // Clearing "光を減衰させる" clears the fall-off from the centre as well.
    LF spot(lightFormValues(u"スポットライト", 1, 0, 0.0f));
    EXPECT_TRUE(spot.isEnabled(LF::attenuationButton));
    spot.values.attenuationEnabled = 0;
    spot.attenuateClicked();
    EXPECT_FALSE(spot.isEnabled(LF::attenuationButton));
    // The helper had set this flag to 1, so the 0 comes from attenuateClicked.
    EXPECT_EQ(spot.values.spotAttenuationEnabled, 0);
    spot.values.attenuationEnabled = 1;
    spot.attenuateClicked();
    EXPECT_TRUE(spot.isEnabled(LF::attenuationButton));

    // A line light has no softness controls even with shadows clicked on.
    LF line(lightFormValues(u"線光源", 0, 1, 5.0f));
    line.shadowClicked();
    // Shadows on and softness 5 would enable both controls for a point light; the kind takes
    // precedence over the switches.
    EXPECT_FALSE(line.isEnabled(LF::softnessEdit));
    EXPECT_FALSE(line.isEnabled(LF::precisionEdit));
}

TEST(LightPropertyFormTest, UnknownKindTextChangesOnlyTheAttenuationButton) {
    LF form(lightFormValues(u"点光源", 1, 1, 1.0f));
    ASSERT_TRUE(form.isEnabled(LF::attenuationButton));
    form.values.kindName = u"何か";
    // The argument is the kind before the change; the new one is already in values.kindName. The
    // form needs both, as the line light test shows.
    form.kindChanged(u"点光源");
    EXPECT_TRUE(form.isEnabled(LF::attenuationButton)) << "attenuate is set";
    EXPECT_FALSE(form.isEnabled(LF::directionGroup)) << "unchanged from the point light";
    // Cleared without attenuateClicked, so the button is brought up to date by kindChanged alone.
    // The second unknown name then leaves it off, where the first, with the flag set, left it on.
    form.values.attenuationEnabled = 0;
    form.values.kindName = u"点光源";
    form.kindChanged(u"何か");
    form.values.kindName = u"別";
    form.kindChanged(u"点光源");
    EXPECT_FALSE(form.isEnabled(LF::attenuationButton));
}

TEST(LightPropertyFormTest, LineLightShowsItsSecondEndAndStoresTheVector) {
    QxLightPropertyValues v = lightFormValues(u"線光源", 0, 1, 0.0f);
    v.position[0] = 1.0f;
    v.position[1] = 2.0f;
    v.position[2] = 3.0f;
    v.direction[0] = 4.0f;
    LF line(v);
    // The form shows the second end as position + direction: (1 + 4, 2 + 0, 3 + 0) = (5, 2, 3).
    EXPECT_FLOAT_EQ(line.values.direction[0], 5.0f);
    EXPECT_FLOAT_EQ(line.values.direction[1], 2.0f);
    EXPECT_FLOAT_EQ(line.values.direction[2], 3.0f);
    // Turns the end point back into a vector by subtracting the position, 5 − 1 = 4, in the
    // returned copy. The form's own values keep the end point. Converted in place, they would lose
    // the position a second time in the kindChanged below and give 3.
    const QxLightPropertyValues unchanged = line.accept();
    EXPECT_FLOAT_EQ(unchanged.direction[0], 4.0f);
    EXPECT_FLOAT_EQ(unchanged.direction[1], 0.0f);
    EXPECT_FLOAT_EQ(unchanged.direction[2], 0.0f);

    // To an area light and back: the vector, then the second end again.
    line.values.kindName = u"面光源";
    // Leaving the line light turns the end point into a vector, because other kinds read these
    // fields as a direction.
    line.kindChanged(u"線光源");
    EXPECT_FLOAT_EQ(line.values.direction[0], 4.0f);
    EXPECT_FLOAT_EQ(line.values.direction[1], 0.0f);
    // The fields already hold a vector for an area light, so accept must not subtract the position
    // again.
    const QxLightPropertyValues area = line.accept();
    EXPECT_FLOAT_EQ(area.direction[0], 4.0f);
    EXPECT_EQ(area.kindName, u"面光源");
    line.values.kindName = u"線光源";
    line.kindChanged(u"面光源");
    // Coming back adds the position once more, 4 + 1 = 5, so switching kinds to and fro loses
    // nothing.
    EXPECT_FLOAT_EQ(line.values.direction[0], 5.0f);
    EXPECT_EQ(line.directionCaption(), u"位置2");
}

TEST(LightPropertyFormTest, DetailDialogsWriteBackOnlyTheirOwnValues) {
    LightPropertyScriptedDetails details;
    struct Row {
        // The values expected after an accepted dialog. The scripted one writes spread 12, size 7,
        // square 1 and precision 9; each kind takes two of these at most. A spotlight takes spread
        // and square, a beam size and square, a line light precision, an area light size and
        // precision.
        const char16_t* kind;
        bool opens;
        float spread, size;
        int square, precision;
    };
    // Start values: spread 30, size 2, square 0, precision 3.
    const Row rows[] = {
        {u"スポットライト", true, 12.0f, 2.0f, 1, 3},
        {u"ビーム光源", true, 30.0f, 7.0f, 1, 3},
        {u"線光源", true, 30.0f, 2.0f, 0, 9},
        {u"面光源", true, 30.0f, 7.0f, 0, 9},
        {u"点光源", false, 30.0f, 2.0f, 0, 3},
        {u"平行光源", false, 30.0f, 2.0f, 0, 3},
    };
    for (const Row& row : rows) {
        QxLightPropertyValues v = lightFormValues(row.kind, 1, 1, 0.0f);
        v.spotExtentDegrees = 30.0f;
        v.size = 2.0f;
        v.areaLightPrecision = 3;
        v.power = 1.0f;
        LF form(v);
        // The dialogs are shared by all rows, and the Cancel half of the row before leaves the
        // answer at false, so both are put back here.
        details.calls = 0;
        details.answer = true;
        // A kind without details returns false without opening a dialog, the same result as
        // Cancel; the call count tells the two apart.
        EXPECT_EQ(form.runKindDetails(details), row.opens);
        EXPECT_EQ(details.calls, row.opens ? 1 : 0);
        EXPECT_FLOAT_EQ(form.values.spotExtentDegrees, row.spread);
        EXPECT_FLOAT_EQ(form.values.size, row.size);
        EXPECT_EQ(form.values.squareLight, row.square);
        EXPECT_EQ(form.values.areaLightPrecision, row.precision);
        EXPECT_FLOAT_EQ(form.values.power, 1.0f);
        EXPECT_FLOAT_EQ(form.values.position[0], 0.0f);
        // Cancel changes nothing.
        const QxLightPropertyValues before = form.values;
        details.answer = false;
        EXPECT_FALSE(form.runKindDetails(details));
        EXPECT_FLOAT_EQ(form.values.spotExtentDegrees, before.spotExtentDegrees);
        EXPECT_EQ(form.values.areaLightPrecision, before.areaLightPrecision);
    }

    LF spot(lightFormValues(u"スポットライト", 1, 1, 0.0f));
    details.answer = true;
    ASSERT_TRUE(spot.runAttenuationDetails(details));
    // The attenuation dialog owns three things: the centre fall-off flag, the coefficients and the
    // start ratio.
    EXPECT_EQ(spot.values.spotAttenuationEnabled, 0);
    EXPECT_DOUBLE_EQ(spot.values.attenuation[1], 0.5);
    EXPECT_DOUBLE_EQ(spot.values.spotAttenuationStartRatio, 0.25);
    EXPECT_EQ(spot.values.size, 0.0f) << "not the attenuation dialog's value";
    details.answer = false;
    // Set away from the scripted 0.5, so that an edit kept in spite of Cancel would show.
    spot.values.attenuation[1] = 0.0;
    EXPECT_FALSE(spot.runAttenuationDetails(details));
    EXPECT_DOUBLE_EQ(spot.values.attenuation[1], 0.0);
}
