#pragma once
// A light placed in the model. Its shape, a QxLight, holds every setting; the
// figure adds the target point (position + direction) that its second control
// point drags. Lights take no material.

#include "figures/basic/QxLight.h"
#include "figures/core/QxModelFigure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QxCompoundUndoRecord;

// The values the light property dialog ("光源の属性") shows and returns. The
// numbers marked float pass through the dialog in single precision.
struct QxLightPropertyValues {
    float power = 0.0f;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t colour = 0;
    // The kind's name; empty for a kind outside 0..5.
    std::u16string kindName;
    float spotExtentDegrees = 0.0f;
    int attenuationEnabled = 0;
    double attenuation[3] = {1.0, 0.0, 0.0};
    int spotAttenuationEnabled = 0;
    double spotAttenuationStartRatio = 0.0;
    float size = 0.0f;
    int squareLight = 0;
    int areaLightPrecision = 3;
    int shadowing = 1;
    // 0..10 on the dialog's scale (the light stores 4.5 times as much).
    float softness = 0.0f;
    // False for a light in a bone joint: the posing owns its placement, so the
    // position and direction boxes are disabled.
    bool placementEnabled = true;
};

// The dialogs the light routines show. The application installs the real
// ones; without them the property dialog counts as cancelled and the message
// list is not shown.
class QxLightDialogs {
public:
    virtual ~QxLightDialogs() = default;
    // Modal; true on OK with values holding the result.
    virtual bool runLightProperties(QxLightPropertyValues& values) = 0;
    // The document's message list with a title and a CR LF text.
    virtual void showMessageList(const std::u16string& title, const std::u16string& text) = 0;
};

void setLightDialogs(QxLightDialogs* dialogs);
QxLightDialogs* getLightDialogs();

// The display name of a light kind ("平行光源" ...); empty outside 0..5.
std::u16string getLightKindName(int kind);
// The kind of a display name; -1 for any other text.
int findLightKind(std::u16string_view name);

class QxLightFigure : public QxModelFigure {
public:
    // A white light of power 1 at the origin, kind 0, pointing along +x.
    QxLightFigure();
    QxLightFigure(const Qx3DPoint& position, std::uint32_t colour, double power, int kind);
    // A default figure with the other's light settings and target (base fields
    // not copied).
    explicit QxLightFigure(const QxLightFigure& other);

    bool canHaveMaterial() const override { return false; }
    // Takes a QxLight; the target follows it.
    void setShape(Qx3DFigure* newShape) override;
    bool transform(const Qx3DTMatrix& m) override;
    int getType() const override { return kFigureLight; }
    // The position, and the target for every kind but the point light.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // Records the shape, then moves only the position (the direction is kept).
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Index 0 on the position; index 1 on the target unless a point light.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Index 0 moves the position and re-aims at the unmoved target; any other
    // index moves the target. A zero direction becomes (0.1, 0.1, 0.1).
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    QxModelFigure* clone() const override;
    // The light settings and target only; the base fields are kept.
    void assign(const QxModelFigure& source) override;
    void reverse() override {}

    QxLight& getLight() const { return *static_cast<QxLight*>(getShape()); }
    const Qx3DPoint& getTarget() const noexcept { return target; }
    // Copies the other's light settings and target.
    void assignLight(const QxLightFigure& other);
    // target := position + direction.
    void updateTarget();

    // The property dialog for this light. Null on cancel (nothing changed);
    // otherwise every value is written back and the "光源の属性の変更" record,
    // owned by the caller, is returned.
    // The values are written under the drawing lock of `views` (when given).
    QxUndoRecord* editAttributes(QxLightDialogs* dialogs = getLightDialogs(),
                                 QxFigureViewServices* views = nullptr);
    // One light: its property dialog, the record appended to parent, true
    // when one was made. Several: a summary by kind in the message list, true.
    static bool showInformation(const std::vector<QxLightFigure*>& figures,
                                QxCompoundUndoRecord& parent,
                                QxLightDialogs* dialogs = getLightDialogs(),
                                QxFigureViewServices* views = nullptr);
    // The summary text of several lights: the count, then one line per kind.
    static std::u16string makeSummaryText(const std::vector<QxLightFigure*>& figures);

    // The dialog's values for this light, and the write-back on OK.
    QxLightPropertyValues makePropertyValues() const;
    void applyPropertyValues(const QxLightPropertyValues& values);

private:
    void transformLight(const Qx3DTMatrix& m);

    Qx3DPoint target;
};
