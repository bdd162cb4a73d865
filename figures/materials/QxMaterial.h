#pragma once
// How a surface looks: colours for the views and the ray tracer, reflection,
// refraction, emission, roughness, shadow casting, functional-material effects,
// animation curves for twelve built-in parameters and named extra data. The
// document owns its materials; figures refer to one without owning it.
//
// Colours are packed RGB, red in the lowest byte (0x00BBGGRR). Animation keys
// store a component as byte / 255.

#include "figures/core/QxExtraDataStore.h"
#include "figures/materials/QxFunctionalMaterial.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxBSplineCurve;
class QxDocumentServices;
class QxSurfaceSample;

// Base colours and their virtual accessors; the slot order is fixed.
class QxMaterialColors {
public:
    QxMaterialColors() = default;
    QxMaterialColors(const QxMaterialColors&) = default;
    QxMaterialColors& operator=(const QxMaterialColors&) = default;
    virtual ~QxMaterialColors() = default;

    virtual std::uint32_t getAmbient() const { return ambient; }
    virtual void setAmbient(const std::uint32_t& color) { ambient = color; }
    virtual std::uint32_t getDiffuse() const { return diffuse; }
    virtual void setDiffuse(const std::uint32_t& color) { diffuse = color; }
    virtual std::uint32_t getSpecular() const { return specular; }
    virtual void setSpecular(const std::uint32_t& color) { specular = color; }
    virtual std::uint32_t getEmission() const { return emission; }
    virtual void setEmission(const std::uint32_t& color) { emission = color; }
    virtual float getShininess() const { return shininess; }
    virtual void setShininess(const float& value) { shininess = value; }
    virtual float getOpacity() const { return opacity; }
    virtual void setOpacity(const float& value) { opacity = value; }

protected:
    std::uint32_t ambient = 0;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    std::uint32_t emission = 0;
    float shininess = 0.0f;
    float opacity = 1.0f;
};

// The animation of one parameter of an effect: up to three component curves
// with their display ranges and the ranges they started with.
struct QxAnimationTrack {
    QxAnimationTrack() = default;
    QxAnimationTrack(const QxAnimationTrack& other);
    QxAnimationTrack& operator=(const QxAnimationTrack&) = delete;
    ~QxAnimationTrack();

    std::uint8_t dimension = 1; // 1 or 3
    std::array<std::unique_ptr<QxBSplineCurve>, 3> curves;
    std::array<float, 3> rangeMax{};
    std::array<float, 3> rangeMin{};
    std::array<float, 3> defaultMax{};
    std::array<float, 3> defaultMin{};
};

inline constexpr int materialAnimationParameterCount = 12;

// Indices of the built-in animation parameters.
enum QxMaterialParameter : int {
    materialAmbient = 0,
    materialDiffuse = 1,
    materialSpecular = 2,
    materialShininess = 3,
    materialEmission = 4,
    materialEmissionPower = 5,
    materialTransparency = 6,
    materialReflectionColor = 7,
    materialReflection = 8,
    materialRefraction = 9,
    materialRoughness = 10,
    materialShadowing = 11,
};

// 3 for the colour parameters 0, 1, 2, 4 and 7, else 1.
int getMaterialAnimationParameterDimension(int index);
// The name shown in the animation editor ("環境色" ...); empty for a bad index.
std::u16string getMaterialAnimationParameterName(int index);
// floor(v·255 + 1e-14) clamped to 0..255.
int colorComponentToByte(double value);
// The display range a parameter starts with and returns to without curves.
void getMaterialDefaultParameterRange(int index, float& max, float& min);

class QxMaterial;
// Clears both lists, then gives the twelve names and kinds (1 colour, 0 scalar).
void getMaterialAnimationParameters(std::vector<std::u16string>& names, std::vector<int>& kinds);
// Reads parameter i of the material as animation values (colours as byte / 255,
// "透明度" as 1 − opacity, "影" as 0 or 1); false for a bad index.
bool getMaterialAnimationParameterValue(int index, const QxMaterial& material, double values[3]);
// Writes animation values back through the material's setters.
bool setMaterialAnimationParameterValue(int index, QxMaterial& material, const double values[3]);

class QxMaterial : public QxMaterialColors {
public:
    explicit QxMaterial(std::u16string materialName = {});
    // An empty-named material made equal to the source with assign.
    QxMaterial(const QxMaterial& source);
    QxMaterial& operator=(const QxMaterial& source) {
        assign(source);
        return *this;
    }
    ~QxMaterial() override;

    // Copies everything but noOutline and recordKeys: values, name, effects (as
    // independent bindings), extra data (deep), curves, ranges and tracks.
    void assign(const QxMaterial& source);
    // The document's default look: linked ambient/diffuse, white ambient,
    // diffuse and specular, shininess 40.
    void setDefaultValues();

    // Each setter does nothing for an unchanged value; otherwise it stores the
    // value, writes keys on an animated parameter and widens its range.
    void setAmbient(const std::uint32_t& color) override;
    void setDiffuse(const std::uint32_t& color) override;
    void setSpecular(const std::uint32_t& color) override;
    void setEmission(const std::uint32_t& color) override;
    void setShininess(const float& value) override;
    void setOpacity(const float& value) override;

    std::uint32_t getReflectionColor() const { return reflectionColor; }
    double getReflection() const { return reflection; }
    double getRefraction() const { return refraction; }
    double getEmissionPower() const { return emissionPower; }
    double getRoughness() const { return roughness; }
    bool getShadowing() const { return shadowing; }
    bool isAmbientSeparate() const { return separateAmbient; }
    float getPreviewRadius() const { return previewRadius; }
    int getPreviewBackground() const { return previewBackground; }

    void setReflectionColor(std::uint32_t color);
    void setReflection(double value);
    void setRefraction(double value);
    void setEmissionPower(double value);
    // A negative value is ignored.
    void setRoughness(double value);
    // The key is written as a step at the current position.
    void setShadowing(bool on);
    // Only stores the flag: whoever turns the link back on then calls
    // linkAmbientDiffuse(false) (diffuse into ambient).
    void setSeparateAmbient(bool separate) { separateAmbient = separate; }
    // False, nothing changed, below 5e-05.
    bool setPreviewRadius(float radius);
    // A value above 2 is stored as 2.
    void setPreviewBackground(int background);

    // Copies the source colour (and its curves and ranges, or their absence)
    // into the other one of ambient and diffuse; nothing while separate.
    void linkAmbientDiffuse(bool ambientToDiffuse);

    // Effects: the material owns the bindings.
    void addEffect(std::unique_ptr<QxFunctionalMaterial> binding);
    bool replaceEffect(int index, std::unique_ptr<QxFunctionalMaterial> binding);
    void eraseEffect(int index);
    void clearEffects();
    int getEffectCount() const;
    QxFunctionalMaterial* getEffect(int index) const;
    // The animation tracks of effect e; null when it declares no parameter.
    const std::vector<std::unique_ptr<QxAnimationTrack>>* getEffectTracks(int index) const;
    bool hasEffectVector() const { return effects != nullptr; }

    // Whether some effect of the material has kfm_getImageEffect.
    static bool hasImageEffect(const QxMaterial& material);
    // Runs every effect's kfm_getImageEffect in list order on the finished
    // image (QxMaterialImageEffect.cpp): each sees the planes the previous
    // ones left. Planes are width x height values row by row; normalPlanes is
    // the address of the x, y and z normal planes. Nothing changes without
    // such an effect.
    static void applyImageEffect(const QxMaterial& material, float* red, float* green,
                                 float* blue, const float* opacity, const float* distance,
                                 const float* secondDistance, float* const* normalPlanes,
                                 const std::int32_t* materialPlane, const float* coverage,
                                 int width, int height, int materialIndex);

    // Deletes every curve; built-in ranges stay, effect ranges go back to their defaults.
    void clearAnimation();
    bool isParameterAnimated(int index) const;
    // The curve of component c of parameter i, or null.
    const QxBSplineCurve* getParameterCurve(int index, int component) const;
    // The curve with its display range; false (curve null) when the parameter
    // is not animated or i, c are out of range (the range is given whenever
    // i and c are valid).
    bool getParameterAnimationCurve(int component, int index, const QxBSplineCurve*& curve,
                                    float& max, float& min) const;
    // Takes the curves and ranges over (one entry per component). A first
    // curve that is null removes the animation and resets the range to the
    // default. Parameters 0 and 1 are linked afterwards. False for a bad index.
    bool setParameterAnimationCurves(std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                                     std::vector<float> maxima, std::vector<float> minima,
                                     int index);
    void getParameterRange(int index, int component, float& max, float& min) const;
    // Widens the display range of an animated parameter to its curves, one
    // common range for every component; never narrows it.
    void fitParameterAnimationRange(int index);

    // Animation layer (QxMaterialAnimation.cpp).
    // True when a built-in parameter is animated or an effect parameter holds a curve.
    bool hasAnimation() const;
    // Applies time t (clamped into [1e-7, 0.9999999]) to every animated
    // parameter without recording keys; keys are enabled afterwards.
    void setAnimationPosition(float t);
    // Components of parameter j of effect e; 0 when there is no such record.
    int getEffectParameterDimension(int parameter, int effect) const;
    // The plug-in's current values of parameter j; false without its entry.
    bool getEffectParameterValues(int effect, double values[3], int parameter) const;
    // Hands the values to the plug-in (its answer is the result, false
    // without the entry), then records a key on an animated parameter and
    // widens its range.
    bool setEffectParameterValue(int effect, const double values[3], int parameter);
    // True with the component's curve (possibly null) and range when the
    // effect has an animation record for parameter j and c is in range.
    bool getEffectParameterAnimationCurve(int parameter, int component, int effect,
                                          const QxBSplineCurve*& curve, float& max,
                                          float& min) const;
    // Adopts the curves and ranges (default ranges stay); an empty curve list
    // removes the animation and restores the default range.
    bool setEffectParameterAnimationCurves(int parameter, int effect,
                                           std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                                           std::vector<float> maxima,
                                           std::vector<float> minima);
    void fitEffectParameterAnimationRange(int parameter, int effect);
    // Turns `curve` into the flat cubic holding component c's current value
    // (knots 0,0,0,0,1,1,1,1, points (k/3, value)). False for a bad i or c.
    bool makeDefaultParameterAnimationCurve(int index, QxBSplineCurve& curve, int component) const;
    // The same for component c of parameter j of effect e, with the plug-in's
    // value (0 when it cannot tell). False when c is not below the dimension.
    bool makeDefaultEffectParameterAnimationCurve(int parameter, int effect, QxBSplineCurve& curve,
                                                  int component) const;

    // The renderer's sample of this material for the current render (not
    // owned; null outside a render). Not copied by assign, never saved.
    const QxSurfaceSample* getRenderSample() const noexcept { return renderSample; }
    void setRenderSample(const QxSurfaceSample* sample) noexcept { renderSample = sample; }

    // Toon renders draw no outline between materials that have this flag:
    // they count as one material.
    bool noOutline = false;
    // The material's index in the document's material list, given by the
    // render before the image effects run (-1 until then). Not copied by
    // assign, never saved.
    int renderIndex = -1;
    // While true, changing an animated parameter writes a key.
    bool recordKeys = true;

    std::u16string name;
    std::unique_ptr<QxExtraDataStore> extraData;

    // The document whose animation position keys are written at; without one
    // keys go to position 0.
    static void setActiveDocument(QxDocumentServices* document);
    static QxDocumentServices* getActiveDocument();
    // The animation editor reports a control point being dragged in its curve
    // window; range fitting then waits. Null means never.
    static void setCurveDraggingQuery(bool (*query)());
    static bool isCurveDragging();

private:
    using Curves = std::array<std::unique_ptr<QxBSplineCurve>, 3>;

    void writeColorKeys(int index, std::uint32_t color);
    void writeScalarKey(int index, double value, bool step);
    void setDoubleParameter(double& field, double value, int index);
    void removeCurves(int index);
    void resetRange(int index);
    void buildTracks(std::size_t effectIndex);

    std::uint32_t reflectionColor = 0x00FFFFFF;
    double reflection = 0.0;
    double refraction = 1.0;
    double emissionPower = 1.0;
    double roughness = 0.0;
    bool shadowing = true;
    bool separateAmbient = false;
    float previewRadius = 10.0f;
    std::uint8_t previewBackground = 0;
    const QxSurfaceSample* renderSample = nullptr;

    std::unique_ptr<std::vector<std::unique_ptr<QxFunctionalMaterial>>> effects;
    std::array<std::unique_ptr<Curves>, materialAnimationParameterCount> parameterCurves;
    std::array<std::array<float, 3>, materialAnimationParameterCount> parameterRangeMax{};
    std::array<std::array<float, 3>, materialAnimationParameterCount> parameterRangeMin{};
    std::vector<std::unique_ptr<std::vector<std::unique_ptr<QxAnimationTrack>>>> effectTracks;
};
