// The add-light form: defaults, the layout of every kind, the line light's
// second end point, the world conversion, the stored values, the softness bar
// and the hand-over to the detail dialogs (scripted here).

#include "commands/QxAddLightForm.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightDetailDialogs.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxTransforms.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Detail dialogs that answer from a script and record what they were shown.
struct LightFormScriptedDetails : QxLightDetailDialogs {
    using Script = std::function<bool(QxLightPropertyValues&)>;
    // Unless a test sets its own script, the dialog answers OK and leaves the values as they came.
    Script answer = [](QxLightPropertyValues&) { return true; };
    std::vector<std::string> runs;
    QxLightPropertyValues shown;

    // Copies the values before the script runs, so `shown` holds what the form handed over even
    // when the script then changes them. `runs` grows with each call, while `shown` keeps the last
    // one.
    bool run(const char* name, QxLightPropertyValues& values) {
        runs.emplace_back(name);
        shown = values;
        return answer(values);
    }
    // The strings name the dialogs by number, which lets a test tell from `runs` which one was
    // opened.
    bool runAttenuation(QxLightPropertyValues& v) override { return run("240", v); }
    bool runSpotDetails(QxLightPropertyValues& v) override { return run("449", v); }
    bool runBeamDetails(QxLightPropertyValues& v) override { return run("450", v); }
    bool runLineDetails(QxLightPropertyValues& v) override { return run("451", v); }
    bool runAreaDetails(QxLightPropertyValues& v) override { return run("452", v); }
};

struct AddLightFormTest : commands_test::AddFormFixture {
    using F = QxAddLightForm;

    // Storing the code is followed by the change notice, as when a user picks from the list. The
    // notice is what makes the form lay out its controls again and convert the direction fields.
    static void setKind(QxAddLightForm& form, int code) {
        form.setValue(F::kind, code);
        form.fieldChanged(F::kind);
    }
    static void setTriple(QxAddLightForm& form, int x, int y, int z, const Qx3DPoint& p) {
        form.setValue(x, p.x);
        form.setValue(y, p.y);
        form.setValue(z, p.z);
    }
    // Reads the three fields as they stand: a vector for most kinds, but the second end point
    // while the line light is chosen.
    static Qx3DPoint direction(const QxAddLightForm& form) {
        return {form.value(F::directionX), form.value(F::directionY), form.value(F::directionZ)};
    }
    // The light of the last added figure.
    const QxLight* addedLight() {
        // Null when the last figure is no light. Otherwise the pointer leads into the figure
        // itself, so it is good only as long as that figure exists.
        const auto* figure = dynamic_cast<const QxLightFigure*>(lastFigure());
        return figure != nullptr ? &figure->getLight() : nullptr;
    }
};

TEST_F(AddLightFormTest, OpensWithTheDefaults) {
    QxAddLightForm form(document, views);
    EXPECT_EQ(form.dialogId(), 239);
    EXPECT_EQ(form.caption(), u"光源の追加");
    EXPECT_FALSE(form.hasMaterial());
    EXPECT_FALSE(form.hasOutputType());
    EXPECT_EQ(form.kindName(), u"点光源");
    // The default passes through a float, so the expected value does too; the double 0.7 would not
    // compare equal.
    EXPECT_EQ(form.value(F::intensity), double(0.7f));
    EXPECT_TRUE(form.checked(F::shadows));
    EXPECT_FALSE(form.checked(F::attenuate));
    EXPECT_EQ(form.value(F::softness), 0.0);
    EXPECT_EQ(form.intValue(F::precision), 3);
    EXPECT_EQ(form.softnessBarPosition(), 0);
    EXPECT_EQ(form.colour, 0x00FFFFFFu);
    EXPECT_TRUE(form.saveSettings);
    // Shadows are on, but precision also needs a softness above 0, and that starts at 0. The
    // direction and the details button are disabled because a point light uses neither.
    EXPECT_FALSE(form.isControlEnabled(F::precision));
    EXPECT_FALSE(form.isControlEnabled(F::precisionLabel));
    EXPECT_FALSE(form.isControlEnabled(F::directionGroup));
    EXPECT_FALSE(form.isControlEnabled(F::directionX));
    EXPECT_FALSE(form.isControlEnabled(F::detailsButton));
    EXPECT_TRUE(form.isControlEnabled(F::softness));
    EXPECT_TRUE(form.isControlEnabled(F::positionX));
    // These are the values a detail dialog would be given, so the defaults of fields that the main
    // form does not show are checked here.
    const QxLightPropertyValues details = form.detailValues();
    EXPECT_EQ(details.spotExtentDegrees, 30.0f);
    EXPECT_EQ(details.size, 5.0f);
    EXPECT_EQ(details.squareLight, 0);
    EXPECT_EQ(details.spotAttenuationEnabled, 0);
    EXPECT_EQ(details.attenuation[0], 1.0);
    EXPECT_EQ(details.attenuation[1], 0.0);
    EXPECT_EQ(details.attenuation[2], 0.0);
    EXPECT_EQ(details.spotAttenuationStartRatio, 0.0);
    EXPECT_EQ(details.areaLightPrecision, 3);
}

TEST_F(AddLightFormTest, TheListShowsTheKindsInItsOwnOrder) {
    std::vector<std::u16string> names;
    for (const int code : F::listedKinds)
        names.push_back(getLightKindName(code));
    const std::vector<std::u16string> expected{u"点光源", u"スポットライト", u"平行光源",
                                               u"ビーム光源", u"線光源", u"面光源"};
    EXPECT_EQ(names, expected);
    // Name and code have to convert both ways, since the form finds the kind from its listed name.
    for (const int code : F::listedKinds)
        EXPECT_EQ(findLightKind(getLightKindName(code)), code);
    // This text is the ending of five of the listed names, so -1 shows that a partial match does
    // not count.
    EXPECT_EQ(findLightKind(u"光源"), -1);
}

// Each kind's row of the layout table, under every state of the attenuation
// and shadow checks and with softness 0 and 1.
TEST_F(AddLightFormTest, EveryKindLaysOutTheControlsByItsRow) {
    // Says what decides whether a control is enabled: fixed off, fixed on, or following the
    // attenuation check, the shadow check, or the shadow check together with the softness.
    enum Rule { off, on, byAttenuation, byShadow, bySoftness };
    // One kind with its two group captions and the expected state of its controls. The plain bools
    // do not depend on the checks; the rules do.
    struct Row {
        int kind;
        const char16_t* positionCaption;
        const char16_t* directionCaption;
        bool direction;
        bool attenuate;
        Rule attenuationButton;
        Rule softness;
        Rule precision;
        bool details;
    };
    const Row rows[] = {
        {kLightPoint, u"位置", u"方向（ベクトル）", false, true, byAttenuation, byShadow, bySoftness, false},
        {kLightSpot, u"位置", u"方向（ベクトル）", true, true, byAttenuation, byShadow, bySoftness, true},
        {kLightParallel, u"位置", u"方向（ベクトル）", true, false, off, byShadow, bySoftness, false},
        {kLightBeam, u"位置", u"方向（ベクトル）", true, true, byAttenuation, byShadow, bySoftness, true},
        {kLightLine, u"位置1", u"位置2", true, true, byAttenuation, off, off, true},
        {kLightArea, u"位置", u"方向（ベクトル）", true, true, byAttenuation, off, off, true},
    };
    for (const Row& row : rows) {
        // The three bits of `state` run through the eight combinations: bit 0 is attenuation, bit
        // 1 shadows, bit 2 softness 1. State 5 thus has attenuation on, shadows off and softness
        // 1, so a spot light enables the attenuation button but neither softness nor precision.
        for (int state = 0; state < 8; ++state) {
            const bool attenuation = (state & 1) != 0;
            const bool shadow = (state & 2) != 0;
            const double softness = (state & 4) != 0 ? 1.0 : 0.0;
            QxAddLightForm form(document, views);
            // These values are stored without a change notice. The one sent by setKind() below
            // then has to lay out the controls from all of them, so the kind comes last.
            form.setValue(F::attenuate, attenuation);
            form.setValue(F::shadows, shadow);
            form.setValue(F::softness, softness);
            setKind(form, row.kind);
            const auto expect = [&](Rule rule) {
                switch (rule) {
                case on: return true;
                case byAttenuation: return attenuation;
                case byShadow: return shadow;
                // Softness alone is not enough: with shadows off, precision stays disabled even at
                // softness 1.
                case bySoftness: return shadow && softness > 0.0;
                default: return false;
                }
            };
            const std::string where = std::to_string(row.kind) + "/" + std::to_string(state);
            EXPECT_EQ(form.fieldLabel(F::positionGroup), row.positionCaption) << where;
            EXPECT_EQ(form.fieldLabel(F::directionGroup), row.directionCaption) << where;
            EXPECT_EQ(form.isControlEnabled(F::directionGroup), row.direction) << where;
            for (const int id : std::initializer_list<int>{F::directionX, F::directionY, F::directionZ})
                EXPECT_EQ(form.isControlEnabled(id), row.direction) << where;
            EXPECT_EQ(form.isControlEnabled(F::attenuate), row.attenuate) << where;
            EXPECT_EQ(form.isControlEnabled(F::attenuationButton), expect(row.attenuationButton)) << where;
            for (const int id : std::initializer_list<int>{F::softness, F::softnessBar, F::softnessLabel})
                EXPECT_EQ(form.isControlEnabled(id), expect(row.softness)) << where;
            // For line and area lights precision is disabled here in each state, though it still
            // has a value; their detail dialogs edit it instead.
            for (const int id : std::initializer_list<int>{F::precision, F::precisionLabel})
                EXPECT_EQ(form.isControlEnabled(id), expect(row.precision)) << where;
            EXPECT_EQ(form.isControlEnabled(F::detailsButton), row.details) << where;
            // The position and the shadow check stay enabled.
            for (const int id : std::initializer_list<int>{F::positionGroup, F::positionX, F::positionY,
                                                           F::positionZ, F::shadows})
                EXPECT_TRUE(form.isControlEnabled(id)) << where;
        }
    }
}

TEST_F(AddLightFormTest, TheLineLightShowsItsSecondEndAndSwitchingBackShowsTheVector) {
    QxAddLightForm form(document, views);
    setTriple(form, F::positionX, F::positionY, F::positionZ, {1, 2, 3});
    setTriple(form, F::directionX, F::directionY, F::directionZ, {3, 4, 0});
    // Repeating the switch shows that the conversion undoes itself exactly. An error in either
    // direction would add up from round to round, and the tolerance of 0 would catch it.
    for (int round = 0; round < 3; ++round) {
        setKind(form, kLightLine);
        EXPECT_EQ(form.fieldLabel(F::positionGroup), u"位置1");
        EXPECT_EQ(form.fieldLabel(F::directionGroup), u"位置2");
        // The second end is position plus vector: (1, 2, 3) + (3, 4, 0) = (4, 6, 3).
        EXPECT_TRUE(direction(form).equals({4, 6, 3}, 0.0));
        setKind(form, kLightArea); // line to another kind: back to the vector
        EXPECT_TRUE(direction(form).equals({3, 4, 0}, 0.0));
        // From area to point neither kind is a line, so the fields must not be converted a second
        // time.
        setKind(form, kLightPoint);
        EXPECT_EQ(form.fieldLabel(F::directionGroup), u"方向（ベクトル）");
        EXPECT_TRUE(direction(form).equals({3, 4, 0}, 0.0));
    }
    // Choosing the line light again leaves the shown end where it is.
    setKind(form, kLightLine);
    // A conversion made on every notice, and not just on a real change of kind, would add the
    // position again and show (5, 8, 6).
    setKind(form, kLightLine);
    EXPECT_TRUE(direction(form).equals({4, 6, 3}, 0.0));
}

TEST_F(AddLightFormTest, ALineLightKeepsTheVectorAndReopensShowingItsSecondEnd) {
    {
        QxAddLightForm form(document, views);
        // The kind is chosen before the fields are filled, so (4, 6, 3) is taken as the second
        // end. In the other order it would be a vector, and choosing the line would convert it.
        setKind(form, kLightLine);
        setTriple(form, F::positionX, F::positionY, F::positionZ, {1, 2, 3});
        setTriple(form, F::directionX, F::directionY, F::directionZ, {4, 6, 3});
        ASSERT_EQ(form.accept(), u"");
        ASSERT_TRUE(form.isAccepted());
    }
    const QxLight* light = addedLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->kind, kLightLine);
    EXPECT_TRUE(light->position.equals({1, 2, 3}, 0.0));
    // The light stores the vector between the ends, (4, 6, 3) - (1, 2, 3) = (3, 4, 0), as the
    // other kinds store theirs.
    EXPECT_TRUE(light->direction.equals({3, 4, 0}, 0.0));
    EXPECT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 光源の追加");
    EXPECT_TRUE(lastFigure()->isSelected());

    QxAddLightForm reopened(document, views);
    EXPECT_EQ(reopened.kindName(), u"線光源");
    // The new form starts from the remembered line light and has to add the position to the
    // remembered vector before it shows the fields.
    EXPECT_TRUE(direction(reopened).equals({4, 6, 3}, 0.0));
    // What was remembered is the vector.
    setKind(reopened, kLightSpot);
    EXPECT_TRUE(direction(reopened).equals({3, 4, 0}, 0.0));

    // Adding the light is one step in the history: a single undo empties the document and a single
    // redo brings the light back.
    ASSERT_TRUE(document.undoLastEdit());
    EXPECT_TRUE(document.getFigureList().empty());
    ASSERT_TRUE(document.redoNextEdit());
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

TEST_F(AddLightFormTest, AMovedAndTurnedSystemTakesThePositionAndTurnsTheVector) {
    // Origin (10, 0, 0); the system's x, y, z are the world's y, z, x.
    Qx3DTMatrix m;
    // The loops below fill the three upper rows only, so the identity has to supply the bottom
    // row.
    setIdentityMatrix(m);
    const double columns[4][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {10, 0, 0}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            m(r, c) = columns[c][r];
    document.getUserCoordinateSystems().push_back(std::make_unique<QxUserCoordinateSystem>(u"U", m));
    // The system has to be current before the light is accepted, since the entered coordinates are
    // converted to the world at that point.
    ASSERT_TRUE(document.selectUserCoordinateSystem(1, false));

    QxAddLightForm form(document, views);
    setKind(form, kLightLine);
    setTriple(form, F::positionX, F::positionY, F::positionZ, {1, 2, 3});
    setTriple(form, F::directionX, F::directionY, F::directionZ, {4, 6, 3});
    ASSERT_EQ(form.accept(), u"");
    const QxLight* light = addedLight();
    ASSERT_NE(light, nullptr);
    // The point is turned and then moved: 1 goes to y, 2 to z and 3 to x, giving (3, 1, 2), and
    // the origin adds 10 to x.
    EXPECT_TRUE(light->position.equals({13, 1, 2}, 1e-12));
    // The vector (3, 4, 0) is turned to (0, 3, 4) but not moved; a 10 in x would mean that it had
    // been treated as a point.
    EXPECT_TRUE(light->direction.equals({0, 3, 4}, 1e-12));
}

TEST_F(AddLightFormTest, StoresEveryValueAsTheLightWantsIt) {
    // `set` fills the form before it is accepted, and `check` looks at the light that came out.
    // `what` names the case in a failure.
    struct Case {
        const char* what;
        std::function<void(QxAddLightForm&)> set;
        std::function<void(const QxLight&)> check;
    };
    // Several values change on their way into the light. Spread goes from degrees to radians; 0 is
    // kept, while a negative spread falls back to the default. Softness 3 is stored as 13.5, that
    // is 4.5 a unit; at that rate 30 would give 135, but the stored value stops at 89.
    const Case cases[] = {
        {"defaults", [](QxAddLightForm&) {},
         [](const QxLight& l) {
             EXPECT_EQ(l.kind, kLightPoint);
             EXPECT_EQ(l.colour, 0x00FFFFFFu);
             EXPECT_EQ(l.power, double(0.7f));
             // The form holds degrees and the light radians. The comparison is exact, so the
             // factor here has to be the same number that the form multiplies by.
             EXPECT_EQ(l.spotExtent, 30.0 * 0.0174532925199433);
             EXPECT_EQ(l.size, 5.0);
             EXPECT_EQ(l.areaLightPrecision, 3);
             EXPECT_TRUE(l.shadowing);
             EXPECT_EQ(l.shadowSoftness, 0.0);
             EXPECT_FALSE(l.attenuationEnabled);
             EXPECT_EQ(l.attenuation[0], 1.0);
             EXPECT_FALSE(l.squareLight);
         }},
        {"spread 0", [](QxAddLightForm& f) { f.setValue(F::spread, 0); },
         [](const QxLight& l) { EXPECT_EQ(l.spotExtent, 0.0); }},
        {"spread -5", [](QxAddLightForm& f) { f.setValue(F::spread, -5); },
         [](const QxLight& l) { EXPECT_EQ(l.spotExtent, QxLight::defaultSpotExtent); }},
        {"softness 3", [](QxAddLightForm& f) { f.setValue(F::softness, 3); },
         [](const QxLight& l) { EXPECT_EQ(l.shadowSoftness, 13.5); }},
        {"softness 30", [](QxAddLightForm& f) { f.setValue(F::softness, 30); },
         [](const QxLight& l) { EXPECT_EQ(l.shadowSoftness, 89.0); }},
        {"shadows off", [](QxAddLightForm& f) { f.setValue(F::shadows, 0); },
         [](const QxLight& l) { EXPECT_FALSE(l.shadowing); }},
        {"negative intensity, zero direction, attenuation",
         [](QxAddLightForm& f) {
             setKind(f, kLightSpot);
             f.setValue(F::intensity, -2);
             f.setValue(F::attenuate, 1);
             f.setValue(F::square, 1);
             f.setValue(F::startPercent, 25);
         },
         [](const QxLight& l) {
             EXPECT_EQ(l.kind, kLightSpot);
             EXPECT_EQ(l.power, -2.0);
             // No direction was entered, and the zero vector is stored as it is; accept() does not
             // refuse it. The negative intensity above passes through in the same way.
             EXPECT_TRUE(l.direction.equals({0, 0, 0}, 0.0));
             EXPECT_TRUE(l.attenuationEnabled);
             EXPECT_TRUE(l.squareLight);
             // The form's field is a percentage and the light's a ratio: 25 becomes 0.25.
             EXPECT_EQ(l.spotAttenuationStartRatio, 0.25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QxAddLightForm form(document, views);
        c.set(form);
        ASSERT_EQ(form.accept(), u"");
        const QxLight* light = addedLight();
        ASSERT_NE(light, nullptr);
        c.check(*light);
        // An accepted form leaves its values behind for the next one. Without this reset the
        // spread of 0 from one case would turn up in the cases that follow.
        QxAddFigureForm::forgetRememberedSettings();
    }
    // Every listed name gives its code.
    for (const int code : F::listedKinds) {
        QxAddLightForm form(document, views);
        setKind(form, code);
        ASSERT_EQ(form.accept(), u"");
        EXPECT_EQ(addedLight()->kind, code);
    }
}

// The bar counts tenths of the softness, cut off rather than rounded, and is held between 0 and
// 100. So 3.05 gives 30, 0.29 gives 2, and 12 gives 100.
TEST_F(AddLightFormTest, TheSoftnessBarStandsAtTenthsAndMovesTheSoftness) {
    QxAddLightForm form(document, views);
    const struct {
        float softness;
        int bar;
    } typed[] = {{3.0f, 30}, {3.05f, 30}, {0.29f, 2}, {12.0f, 100}, {0.0f, 0}};
    for (const auto& t : typed) {
        form.setValue(F::softness, t.softness);
        // Stands for the user's typing; storing the value is followed by this call, which moves
        // the bar and sets the precision control.
        form.softnessTyped();
        EXPECT_EQ(form.softnessBarPosition(), t.bar) << t.softness;
        EXPECT_EQ(form.isControlEnabled(F::precision), t.softness > 0.0f) << t.softness;
    }
    // The rows depend on their order, as each starts where the one before left the bar, and the
    // first relies on the typed 0 above. A line step is 1 and a page step 10, so the bar goes 0,
    // 1, 11, 10, 0. The next page left stays at 0, a thumb position of 150 stops at 100, and the
    // last action ignores its track value.
    const struct {
        QxScrollAction action;
        int track;
        int bar;
    } scrolls[] = {
        {QxScrollAction::LineRight, 0, 1},  {QxScrollAction::PageRight, 0, 11},
        {QxScrollAction::LineLeft, 0, 10},  {QxScrollAction::PageLeft, 0, 0},
        {QxScrollAction::PageLeft, 0, 0},   {QxScrollAction::ThumbTrack, 37, 37},
        {QxScrollAction::ThumbTrack, 150, 100}, {QxScrollAction::Other, 5, 100},
    };
    for (const auto& s : scrolls) {
        form.scrollSoftness(s.action, s.track);
        EXPECT_EQ(form.softnessBarPosition(), s.bar);
        // The softness is a tenth of the bar position rounded to float, so the expected value
        // takes the same route. Bar 37, for example, gives the float nearest to 3.7.
        EXPECT_EQ(form.value(F::softness), double(float(s.bar * 0.1)));
        EXPECT_EQ(form.isControlEnabled(F::precision), s.bar > 0);
    }
    // The same with the shadows off keeps precision disabled.
    form.setValue(F::shadows, 0);
    form.fieldChanged(F::shadows);
    EXPECT_FALSE(form.isControlEnabled(F::softness));
    EXPECT_FALSE(form.isControlEnabled(F::precision));
}

TEST_F(AddLightFormTest, TheKindsDetailDialogGetsAndReturnsItsValues) {
    // `answer` first checks what the dialog was given and then edits it; `check` looks for the
    // edits in the form. Point and parallel lights have no dialog, so both functions are left
    // empty for them.
    struct Case {
        int kind;
        const char* dialog; // empty: none
        std::function<void(QxLightPropertyValues&)> answer;
        std::function<void(const QxAddLightForm&)> check;
    };
    const Case cases[] = {
        {kLightSpot, "449",
         [](QxLightPropertyValues& v) {
             EXPECT_EQ(v.spotExtentDegrees, 30.0f);
             v.spotExtentDegrees = 45;
             v.squareLight = 1;
         },
         [](const QxAddLightForm& f) {
             EXPECT_EQ(f.value(F::spread), 45.0);
             EXPECT_TRUE(f.checked(F::square));
         }},
        {kLightBeam, "450",
         [](QxLightPropertyValues& v) {
             EXPECT_EQ(v.size, 5.0f);
             v.size = 2.5f;
             v.squareLight = 2; // only 1 counts as square
         },
         [](const QxAddLightForm& f) {
             EXPECT_EQ(f.value(F::size), 2.5);
             EXPECT_FALSE(f.checked(F::square));
         }},
        {kLightLine, "451",
         [](QxLightPropertyValues& v) {
             // Line and area lights pass the form's precision to the dialog, and the answer comes
             // back into that same field.
             EXPECT_EQ(v.areaLightPrecision, 3);
             v.areaLightPrecision = 7;
         },
         [](const QxAddLightForm& f) { EXPECT_EQ(f.intValue(F::precision), 7); }},
        {kLightArea, "452",
         [](QxLightPropertyValues& v) {
             v.size = 8;
             v.areaLightPrecision = 2;
         },
         [](const QxAddLightForm& f) {
             EXPECT_EQ(f.value(F::size), 8.0);
             EXPECT_EQ(f.intValue(F::precision), 2);
         }},
        {kLightPoint, "", nullptr, nullptr},
        {kLightParallel, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string expected = c.dialog;
        // Cancel keeps every value.
        {
            QxAddLightForm form(document, views);
            setKind(form, c.kind);
            LightFormScriptedDetails cancelling;
            // The script changes the values and then cancels, so the form has to drop edits that
            // were really made and not merely find nothing new.
            cancelling.answer = [](QxLightPropertyValues& v) {
                v.size = 99;
                v.spotExtentDegrees = 99;
                v.areaLightPrecision = 99;
                v.squareLight = 1;
                return false;
            };
            EXPECT_FALSE(form.runKindDetails(cancelling));
            EXPECT_EQ(form.value(F::size), 5.0);
            EXPECT_EQ(form.value(F::spread), 30.0);
            EXPECT_EQ(form.intValue(F::precision), 3);
            EXPECT_FALSE(form.checked(F::square));
            // Cancelling still counts as one opened dialog. For the two kinds without one the list
            // has to be empty, which tells a cancelled dialog from one that was not opened.
            EXPECT_EQ(cancelling.runs, expected.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{expected});
        }
        // The cancelled form was not accepted and left nothing behind, so this one opens with the
        // defaults that the answers check for.
        QxAddLightForm form(document, views);
        setKind(form, c.kind);
        LightFormScriptedDetails details;
        details.answer = [&](QxLightPropertyValues& v) {
            // Empty for point and parallel lights, where a call would throw. It is not reached,
            // because runKindDetails() returns false for them without opening a dialog.
            c.answer(v);
            return true;
        };
        EXPECT_EQ(form.runKindDetails(details), !expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(details.runs, std::vector<std::string>{expected});
            c.check(form);
        } else {
            EXPECT_TRUE(details.runs.empty());
        }
    }
}

TEST_F(AddLightFormTest, TheAttenuationDetailsGetTheKindAndReturnTheStart) {
    QxAddLightForm form(document, views);
    setKind(form, kLightBeam);
    LightFormScriptedDetails details;
    // Sets each attenuation value to something other than its default, so a field that is not
    // carried back shows up in the stored light at the end.
    details.answer = [](QxLightPropertyValues& v) {
        v.spotAttenuationEnabled = 1;
        v.attenuation[0] = 2;
        v.attenuation[1] = 0.5;
        v.attenuation[2] = 0.25;
        v.spotAttenuationStartRatio = lightStartRatio(25);
        return true;
    };
    ASSERT_TRUE(form.runAttenuationDetails(details));
    EXPECT_EQ(details.shown.kindName, u"ビーム光源");
    // Still the defaults, because they were copied before the script changed them. The kind's name
    // goes along with the values.
    EXPECT_EQ(details.shown.attenuation[0], 1.0);
    EXPECT_EQ(details.shown.spotAttenuationStartRatio, 0.0);

    // Cancel changes nothing.
    LightFormScriptedDetails cancelling;
    cancelling.answer = [](QxLightPropertyValues& v) {
        v.spotAttenuationEnabled = 0;
        v.attenuation[0] = 7;
        v.spotAttenuationStartRatio = 0.9;
        return false;
    };
    EXPECT_FALSE(form.runAttenuationDetails(cancelling));
    // The second run is given 0.25, which proves that the accepted answer of the first had reached
    // the form.
    EXPECT_EQ(cancelling.shown.spotAttenuationStartRatio, 0.25);

    // Unchecking "光を減衰させる" clears nothing.
    form.setValue(F::attenuate, 1);
    form.fieldChanged(F::attenuate);
    EXPECT_TRUE(form.isControlEnabled(F::attenuationButton));
    form.setValue(F::attenuate, 0);
    form.fieldChanged(F::attenuate);
    EXPECT_FALSE(form.isControlEnabled(F::attenuationButton));
    ASSERT_EQ(form.accept(), u"");
    const QxLight* light = addedLight();
    ASSERT_NE(light, nullptr);
    // The check on the form and the flag set in the dialog are separate: the first ends up off,
    // the second stays on. The coefficients and the start are stored even with attenuation off,
    // and they are those of the accepted run, not the 7 and 0.9 that were cancelled.
    EXPECT_FALSE(light->attenuationEnabled);
    EXPECT_TRUE(light->spotAttenuationEnabled);
    EXPECT_EQ(light->attenuation[0], 2.0);
    EXPECT_EQ(light->attenuation[1], 0.5);
    EXPECT_EQ(light->attenuation[2], 0.25);
    EXPECT_EQ(light->spotAttenuationStartRatio, 0.25);
}

TEST_F(AddLightFormTest, TheStartPercentIsTheWholePartOfTheRatio) {
    const struct {
        double ratio;
        unsigned percent;
    } cases[] = {{0.25, 25}, {0.255, 25}, {0.0, 0}, {1.0, 100}, {-0.5, 0}, {3.0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(lightStartPercent(c.ratio), c.percent) << c.ratio;
    EXPECT_EQ(lightStartRatio(25), 0.25);
}

TEST_F(AddLightFormTest, TheShownCursorPlacesTheLightAndAimsItDownItsAxis) {
    views.cursorVisible = true;
    // The light is placed at the cursor's centre, and its vector has half the cursor's z size, 10
    // / 2 = 5, pointing down the cursor's own z axis. The turn of 90 degrees about x then carries
    // (0, 0, -5) to (0, 5, 0).
    const double centre[3] = {1, 2, 3};
    const double angles[3] = {90, 0, 0};
    const double sizes[3] = {4, 6, 10};
    std::copy(centre, centre + 3, views.placementCentre);
    std::copy(angles, angles + 3, views.placementAngles);
    std::copy(sizes, sizes + 3, views.cursorSize);
    // Reads the cursor while it is constructed, so the values above have to be set first.
    QxAddLightForm form(document, views);
    EXPECT_EQ(form.value(F::positionX), 1.0);
    EXPECT_EQ(form.value(F::positionY), 2.0);
    EXPECT_EQ(form.value(F::positionZ), 3.0);
    // (0, 0, -5) turned a quarter about x.
    EXPECT_NEAR(form.value(F::directionX), 0.0, 1e-6);
    // Near, not equal, because the sine and cosine of the turn are not exact.
    EXPECT_NEAR(form.value(F::directionY), 5.0, 1e-6);
    EXPECT_NEAR(form.value(F::directionZ), 0.0, 1e-6);
}

TEST_F(AddLightFormTest, TheColourIsWhiteAtEveryOpening) {
    // Counted before the first light is added, so that a material made by accept() would show at
    // the end.
    const std::size_t materials = document.getMaterialList().size();
    {
        QxAddLightForm form(document, views);
        form.colour = 0x000000FFu;
        ASSERT_EQ(form.accept(), u"");
        EXPECT_EQ(addedLight()->colour, 0x000000FFu);
    }
    QxAddLightForm reopened(document, views);
    // The first form was accepted with another colour, yet the new one opens white: unlike the
    // kind or the intensity, the colour is not carried over.
    EXPECT_EQ(reopened.colour, 0x00FFFFFFu);
    // A light adds no material.
    EXPECT_EQ(document.getMaterialList().size(), materials);
}

TEST_F(AddLightFormTest, WithoutSaveSettingsNothingIsRemembered) {
    {
        QxAddLightForm form(document, views);
        // Has to be cleared before accept(), which is where the settings would be remembered. The
        // light itself is still accepted.
        form.saveSettings = false;
        setKind(form, kLightArea);
        form.setValue(F::intensity, 3);
        ASSERT_EQ(form.accept(), u"");
    }
    QxAddLightForm reopened(document, views);
    // Kind and intensity were both changed above, so finding the two defaults again shows that
    // neither was kept.
    EXPECT_EQ(reopened.kindName(), u"点光源");
    EXPECT_EQ(reopened.value(F::intensity), double(0.7f));
}

} // namespace
