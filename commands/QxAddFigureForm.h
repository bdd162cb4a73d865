#pragma once
// The add dialogs' common frame as a Qt-free form: the values behind the
// dialog's fields, the settings each dialog class remembers from one OK to
// the next, check box 1209 "設定の保存", the colour and material of the new
// figure, the initial placement from the shown 3D cursor, the placement
// matrix and OK's fixed order. A generator derives from it and supplies its
// fields, its checks, its face count and its build.

#include "commands/QxAddFigureRoads.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxMaterial;
class QxMaterialChooser;
class QxModelFigure;
class QxSolidFaceSink;
class QxViewManagerServices;

// How a field is edited: the four numeric kinds of the input edit (same
// numbers), a check box and a choice (a combo box's index).
enum class QxAddFieldKind { integer = 1, nonNegativeInteger = 2, real = 3, nonNegativeReal = 4, check = 5, choice = 6 };

struct QxAddField {
    int id = 0; // the control id
    QxAddFieldKind kind = QxAddFieldKind::real;
    bool hasMinimum = false;
    bool hasMaximum = false;
    double minimum = 0.0;
    double maximum = 0.0;
    // Reals hold 32-bit float values, counts, checks and choices integers.
    double value = 0.0;
    bool enabled = true;

    bool isInteger() const
    {
        return kind == QxAddFieldKind::integer || kind == QxAddFieldKind::nonNegativeInteger ||
               kind == QxAddFieldKind::check || kind == QxAddFieldKind::choice;
    }
    bool isNumeric() const { return kind != QxAddFieldKind::check && kind != QxAddFieldKind::choice; }
};

class QxAddFigureForm {
public:
    // Combo box 2173 and check box 1209.
    static constexpr int outputTypeId = 2173;
    static constexpr int saveSettingsId = 1209;
    // The placement fields most generators number alike: the centre (or
    // origin) x, y, z, then the angles about x, y, z.
    static constexpr int standardPlacementIds[6] = {1140, 1141, 1142, 1181, 1183, 1184};
    // The box-like generators' sizes along x, y, z.
    static constexpr int standardSizeIds[3] = {1158, 1160, 1162};

    virtual ~QxAddFigureForm() = default;
    QxAddFigureForm(const QxAddFigureForm&) = delete;
    QxAddFigureForm& operator=(const QxAddFigureForm&) = delete;

    // ---- Identity ----
    int dialogId() const { return dialogId_; }
    const std::u16string& caption() const { return caption_; }
    // The history text of the committed step.
    virtual std::u16string undoName() const { return undoName_; }
    // False for dialogs without colour and material (part figures).
    virtual bool hasMaterial() const { return true; }
    // False for dialogs without 1209 (nothing is remembered through it).
    virtual bool hasSaveSettings() const { return true; }
    bool hasOutputType() const { return hasOutputType_; }

    // ---- Values ----
    const std::vector<QxAddField>& fields() const { return fields_; }
    const QxAddField* findField(int id) const;
    bool hasField(int id) const { return findField(id) != nullptr; }
    double value(int id) const;
    int intValue(int id) const { return static_cast<int>(value(id)); }
    bool checked(int id) const { return value(id) != 0.0; }
    // Stores the value as the field's type holds it (float or integer).
    void setValue(int id, double value);
    bool isEnabled(int id) const;
    // A field's value changed in the dialog (a check box clicked, a choice
    // made): forms that enable or relabel fields react; the dialog refreshes.
    virtual void fieldChanged(int id) { (void)id; }
    // The label a field shows now; empty keeps the dialog's own.
    virtual std::u16string fieldLabel(int id) const { (void)id; return {}; }

    QxAddOutputType outputType = QxAddOutputType::triangleMesh;
    bool saveSettings = true;

    // ---- Colour and material ----
    // The swatch's colour (red in the low byte) and the new figure's material.
    std::uint32_t colour = 0;
    QxMaterial* material = nullptr;
    // "変更..." confirmed: the material named after the colour, found or
    // created (with its own "材質の作成" step).
    void changeColour(std::uint32_t newColour);
    // "材質..."; false when cancelled or the chooser answers an index outside
    // the document's list.
    bool chooseMaterial(QxMaterialChooser& chooser);

    // ---- Placement ----
    // U · T(centre) · Rz · Ry · Rx, angles in degrees.
    Qx3DTMatrix placementMatrix(const double centre[3], const double angles[3]) const;
    // The matrix of the fields named by placementFieldIds.
    Qx3DTMatrix placementMatrix() const;

    // ---- OK ----
    // Checks, remembers (with 1209 on), builds and commits. Empty on success,
    // otherwise the text to show; the dialog then stays open (also without a
    // text when the form is not ready: isAccepted tells).
    std::u16string accept();
    bool isAccepted() const { return accepted_; }
    // The first enabled numeric field whose value lies outside the range its
    // dialog field takes (its kind's sign, its limits, at most magnitude
    // 1e8), however the value arrived (typed, remembered, or written from the
    // 3D cursor): its id, with `message` set to "<min> から <max> までの数値を
    // 入力してください。". 0 when every value is in range. OK refuses such a
    // value after the generator's own checks and mends.
    int fieldOutOfRange(std::u16string& message) const;
    // The field of the last OK's range refusal; 0 when it refused none.
    int refusedField() const { return refusedField_; }
    // Cancel (also the close box and Escape): nothing is built.
    virtual void cancel() {}

    // ---- Remembered settings ----
    // Forgets every dialog's remembered settings (tests).
    static void forgetRememberedSettings();

    CMy3DViewDoc& document() { return document_; }
    QxViewManagerServices& views() { return views_; }

protected:
    QxAddFigureForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                    std::u16string caption, std::u16string undoName, bool hasOutputType = true);

    // Construction: declare the fields with their defaults, then call open()
    // as the last statement of the most derived constructor.
    QxAddField& addField(int id, QxAddFieldKind kind, double defaultValue);
    QxAddField& addField(int id, QxAddFieldKind kind, double defaultValue, double minimum);
    QxAddField& addField(int id, QxAddFieldKind kind, double defaultValue, double minimum, double maximum);
    // Real fields opening at 0, as the placement's centre and angles.
    void addZeroRealFields(std::initializer_list<int> ids);
    // The standard placement, then a rectangle's width and length (20) and
    // its counts across and down (1, at least 1).
    void addPlacedRectangleFields(int width, int length, int acrossCount, int downCount);
    void setEnabled(int id, bool enabled);
    // Loads the remembered settings, switches 1209 on, takes the placement
    // from the shown 3D cursor and the current material.
    void open();

    // The shown 3D cursor's placement: centre and angles (degrees) in the
    // current user coordinate system, sizes along x, y, z. The default sets
    // the centre and angle fields of placementFieldIds.
    virtual void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]);
    // Centre x, y, z then angles about x, y, z; 0 where the dialog has none.
    virtual void placementFieldIds(int ids[6]) const;
    // Sets the centre and angle fields of placementFieldIds.
    void setPlacementFields(const double centre[3], const double angles[3]);
    // Moves the centre fields by `distance` along the placed z axis (the
    // angles' rotation), each sum rounded to the fields' float.
    void moveCentreAlongPlacedZ(double distance);

    // False stops OK silently (the dialog stays open).
    virtual bool readyToAccept() const { return true; }
    // The generator's checks (may raise values below a minimum that would
    // give undefined points). Empty when the values are accepted.
    virtual std::u16string validate() { return {}; }
    // The number of faces the build would make.
    virtual std::uint64_t faceCount() const = 0;
    // The new figure from the values (the placement and material as above).
    virtual std::unique_ptr<QxModelFigure> build() = 0;
    // The new figure of the chosen output: the generator's faces for a
    // subdivision surface, its triangles for a triangle mesh, both made from
    // `values` at the placement matrix.
    template <class Values, class MakeFaces, class MakeTriangles>
    std::unique_ptr<QxModelFigure> buildChosenOutput(const Values& values, MakeFaces makeFaces,
                                                     MakeTriangles makeTriangles,
                                                     const QxTriangleMeshFinish& finish = {}) const
    {
        const Qx3DTMatrix m = placementMatrix();
        if (outputType == QxAddOutputType::subdivisionSurface)
            return makeSubdivisionFigure(makeFaces(values, m), material);
        return makeTriangleMeshFigure(makeTriangles(values, m), material, finish);
    }
    // The new figure of what a generator put into the sink.
    std::unique_ptr<QxModelFigure> figureFrom(const QxSolidFaceSink& sink) const;
    // Whether the commit selects the new figure.
    virtual bool selectsNewFigure() const { return true; }

private:
    struct Remembered;
    static std::vector<Remembered>& rememberedStore();
    Remembered* findRemembered();
    void remember();
    QxAddField* findMutable(int id);

    CMy3DViewDoc& document_;
    QxViewManagerServices& views_;
    int dialogId_;
    std::u16string caption_;
    std::u16string undoName_;
    bool hasOutputType_;
    bool accepted_ = false;
    int refusedField_ = 0;
    std::vector<QxAddField> fields_;
};

// The world point of a local point: placement × (p, 1).
Qx3DPoint placePoint(const Qx3DTMatrix& placement, const Qx3DPoint& local);

// The message of a face count above maximumGeneratedFaces; empty otherwise.
std::u16string checkGeneratedFaceCount(std::uint64_t faces);
