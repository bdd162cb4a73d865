#pragma once
// A functional-material effect bound to a material: the plug-in binding owned
// by the material. Here it only declares the animation parameters the plug-in
// offers; the plug-in host fills in the rest of the binding.

#include <memory>
#include <vector>

struct QxEffectParameterDeclaration {
    bool isColor = false; // colour parameters have three components, 0..1 each
    float maximum = 1.0f;
    float minimum = 0.0f;
};

class QxFunctionalMaterial {
public:
    QxFunctionalMaterial() = default;
    explicit QxFunctionalMaterial(std::vector<QxEffectParameterDeclaration> parameters)
        : animationParameters(std::move(parameters)) {}
    QxFunctionalMaterial(const QxFunctionalMaterial&) = default;
    QxFunctionalMaterial& operator=(const QxFunctionalMaterial&) = default;
    virtual ~QxFunctionalMaterial() = default;

    // The copy a material keeps when it is copied (the binding's copy constructor).
    virtual std::unique_ptr<QxFunctionalMaterial> clone() const {
        return std::make_unique<QxFunctionalMaterial>(*this);
    }

    // Whether the effect displaces geometry (the plug-in's kfm_isDisplacement
    // with the binding's parameters); the plug-in host's bindings override it.
    virtual bool isDisplacement() const { return false; }

    int getAnimationParameterCount() const noexcept {
        return static_cast<int>(animationParameters.size());
    }
    const QxEffectParameterDeclaration& getAnimationParameter(int index) const {
        return animationParameters[static_cast<std::size_t>(index)];
    }

    std::vector<QxEffectParameterDeclaration> animationParameters;
};
