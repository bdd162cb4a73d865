#pragma once
// The material editor's working values and steps, apart from its widgets.
// The editor edits one document material; every change the user makes is
// applied to it at once as one "材質を編集" history entry, under the drawing
// lock, and only when something differs.

#include "figures/materials/QxFunctionalMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxMaterial;

// The six scalars with a slider (0..100) and a numeric edit.
enum class QxMaterialScalar : int {
    shininess = 0,
    transparency,
    reflectance,
    refractiveIndex,
    emissionPower,
    roughness,
};
inline constexpr int materialScalarCount = 6;

// Slider position of a value: truncated and clamped to 0..100.
int materialScalarToSlider(QxMaterialScalar scalar, double value);
double materialScalarFromSlider(QxMaterialScalar scalar, int position);
// The edit's limits applied to a typed value.
double clampMaterialScalar(QxMaterialScalar scalar, double value);

// The five colours of the editor's buttons.
enum class QxMaterialColorSlot : int { ambient = 0, diffuse, specular, emission, reflection };

// The smallest preview sphere radius the previews use.
inline constexpr float minimumPreviewRadius = 5e-5f;

class QxMaterialEditorModel {
public:
    QxMaterialEditorModel();
    ~QxMaterialEditorModel();
    QxMaterialEditorModel(const QxMaterialEditorModel&) = delete;
    QxMaterialEditorModel& operator=(const QxMaterialEditorModel&) = delete;

    void setDocument(CMy3DViewDoc* document);
    CMy3DViewDoc* document() const noexcept { return document_; }
    QxMaterial* material() const noexcept { return material_; }
    // Makes `material` the edited one and loads it (nothing for null).
    void editMaterial(QxMaterial* material);

    // Reloads from the edited material. With a given material other than the
    // edited one nothing happens (false). A material that left the document
    // gives way to the document's first; false with an empty list.
    bool onMaterialChanged(const QxMaterial* given = nullptr);

    // Whether the working values differ from the material's.
    bool differsFromMaterial() const;
    // Writes the working values into the material as one history entry;
    // false (no entry) when nothing differs.
    bool applyToMaterial();

    // ---- Steps of the controls; each ends with applyToMaterial unless told ----
    // A colour button's choice: with the ambient link on, ambient and diffuse
    // take it together.
    void chooseColor(QxMaterialColorSlot slot, std::uint32_t color);
    // The palette's colour for the current colour choice (0 ambient, 1
    // diffuse, 2 specular, 3 emission); applied unless `dragging`.
    void setPaletteColor(std::uint32_t color, bool dragging);
    std::uint32_t chosenColor() const;
    // "環境色を設定": off links ambient to diffuse and moves the choice off "環境".
    void setAmbientSeparate(bool separate);
    // A typed value (the edit's limits applied) or a slider's end.
    void setScalar(QxMaterialScalar scalar, double value, bool apply = true);
    double scalar(QxMaterialScalar scalar) const;
    int sliderPosition(QxMaterialScalar scalar) const {
        return materialScalarToSlider(scalar, this->scalar(scalar));
    }
    void setCastsShadow(bool on);
    // The name box losing the focus: a non-empty text renames; an empty one
    // gives the current name back (false).
    bool commitName(const std::u16string& text);

    // Effects.
    int effectCount() const { return static_cast<int>(effects_.size()); }
    const QxFunctionalMaterial* effect(int index) const;
    // The working effect itself (the live preview swaps its block); null outside.
    QxFunctionalMaterial* workingEffect(int index);
    void addEffect(std::unique_ptr<QxFunctionalMaterial> binding);
    void eraseEffect(int index);
    // After the plug-in's settings dialog changed working effect `index`: one
    // entry; the material's effect takes the new block, keeps its parameters'
    // animation curves, and a parameter whose value the block changed gets it
    // written (a key when animated). False for a bad index.
    bool commitEffectSetup(int index);

    // Preview settings; the radius is raised to the minimum.
    void setPreviewSettings(float radius, int background, bool apply);
    float previewRadius() const noexcept { return previewRadius_; }
    int previewBackground() const noexcept { return previewBackground_; }

    // The base preview's material (no effects) or the effect preview's.
    std::unique_ptr<QxMaterial> makePreviewMaterial(bool withEffects) const;
    // "保存...": the working values written to a material file.
    bool saveToFile(const std::string& path) const;
    // "読み込み...": the file's values reach the material as one ordinary
    // edit. The reader's result (0 success; the material unchanged otherwise).
    int loadFromFile(const std::string& path);

    // Public working values the dialog shows.
    std::u16string name;
    bool ambientSeparate = false;
    bool castsShadow = true;
    int colorChoice = 0;
    std::uint32_t colors[5] = {0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF};

    // The right part's state, left by the last editor for the next popup.
    static bool lastRightPartShown();
    static void setLastRightPartShown(bool shown);

private:
    std::uint32_t& colorRef(QxMaterialColorSlot slot) { return colors[static_cast<int>(slot)]; }
    std::uint32_t colorOf(QxMaterialColorSlot slot) const { return colors[static_cast<int>(slot)]; }

    CMy3DViewDoc* document_ = nullptr;
    QxMaterial* material_ = nullptr;
    float scalars_[materialScalarCount] = {40.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    std::vector<std::unique_ptr<QxFunctionalMaterial>> effects_;
    float previewRadius_ = 10.0f;
    int previewBackground_ = 0;
};
