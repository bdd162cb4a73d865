#pragma once
// What the host services of the plug-ins read besides the render scene
// context (render/engine/QxRenderSceneContext.h: spot-size reference and
// pixel angle): the material preview's light, the light query of the
// current rendering and the two live previews of the settings dialogs.
// The renderer and the previews write it; render workers only read it.

#include "geometry/Qx3DPoint.h"
#include "render/primitives/QxPluginPreviewLight.h"

#include <vector>

// One light contribution at a point.
struct QxLightContribution {
    float colour[3];     // arriving at the point
    double vector[3];    // from the point towards the light (a parallel light: its direction)
    double direction[3]; // unit vector towards the light
    bool parallel;
};

// The renderer's light query on the scene of the current rendering; set
// before a render and cleared after it.
class QxPluginLightQuery {
public:
    virtual ~QxPluginLightQuery() = default;
    // Appends one contribution per light (or per sample of an area or line
    // light) at the point. Called from several render workers at once.
    virtual void computeLightsAtPoint(const Qx3DPoint& point,
                                      std::vector<QxLightContribution>& out) const = 0;
};

// The open material editor (working copy) or environment page, as the live
// preview hooks reach it.
class QxPluginPreviewTarget {
public:
    virtual ~QxPluginPreviewTarget() = default;
    // Effects (editor) or background effects (environment page).
    virtual int getEffectCount() const = 0;
    // Puts (data, size) in place of effect `index`'s block, redraws the
    // preview and restores the block; never copies, keeps or frees data.
    virtual void previewWithBlock(int index, void* data, int size) = 0;
};

// Installed or cleared (null) by their owners; not owned here.
void setPluginLightQuery(const QxPluginLightQuery* query);
void setOpenMaterialEditor(QxPluginPreviewTarget* editor);
void setOpenEnvironmentPage(QxPluginPreviewTarget* page);
QxPluginPreviewTarget* getOpenMaterialEditor();
QxPluginPreviewTarget* getOpenEnvironmentPage();

// The material preview's light (setPreviewLightMode, isPreviewLightMode):
// render/primitives/QxPluginPreviewLight.h.

// The light query behind kfm_getLight: n contributions brighter than 5e-5
// in some channel, as four new[]-arrays (n x 3 colours, n x 3 vectors
// towards the light, n x 3 unit directions, n parallel bytes), all null when
// n is 0. Freed with releasePluginLightData (null pointers allowed).
int getPluginLightsAtPoint(const float point[3], float** colours, float** vectors,
                           float** directions, char** parallel);
void releasePluginLightData(void* colours, void* vectors, void* directions, void* parallel);

// The world size of one image pixel at the point, from the render scene
// context's spot-size reference.
float getPluginSpotSizeAtPoint(const float point[3]);

// The live previews: nothing without an open target or for an index outside
// 0 … count - 1.
void updateMaterialPreview(void* data, int size, int effectIndex);
void updateBackgroundPreview(void* data, int size, int index);
