// The application object's lifetime, the program-wide reference and the
// small services: last folder, light query and the
// figure-type complement.

#include "app/CMy3DViewApp.h"

#include "app/QxQtJapaneseTexts.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewAppHooks.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"


#include <algorithm>
#include <memory>

namespace {

CMy3DViewApp* theApp = nullptr;

// The number of figure type codes (0 … 23).
constexpr int figureTypeCount = 24;

// A new array of three floats (one light's entry).
template <typename T> float* newTripleArray(const T values[3]) {
    auto array = std::make_unique<float[]>(3);
    for (int i = 0; i < 3; ++i) {
        array[static_cast<std::size_t>(i)] = static_cast<float>(values[i]);
    }
    return array.release();
}

} // namespace

CMy3DViewApp* getApp() {
    return theApp;
}

CMy3DViewApp::CMy3DViewApp() {
    theApp = this;
}

CMy3DViewApp::~CMy3DViewApp() {
    // The hooks name the views and the document: they go before both.
    hooks.reset();
    // The frame first: its views end their drawing threads while the document
    // still exists.
    ownedFrame.reset();
    ownedDocument.reset();
    if (theApp == this) {
        theApp = nullptr;
    }
}

void CMy3DViewApp::setLastFolder(const std::string& folder) {
    lastFolder = folder;
    if (lastFolder.empty() || lastFolder.back() != '/') {
        lastFolder += '/';
    }
}

int CMy3DViewApp::getLightsAtPoint(const float point[3], float** positions, float** colours1,
                                   float** colours2, std::uint8_t** reaches) const {
    (void)point; // the preview light reaches every point
    *positions = nullptr;
    *colours1 = nullptr;
    *colours2 = nullptr;
    *reaches = nullptr;
    if (!previewLightMode) {
        // The lights of a render scene join with the renderer; until then no
        // scene answers and there is no light.
        return 0;
    }
    *positions = newTripleArray(previewLightPosition);
    *colours1 = newTripleArray(previewLightColour);
    *colours2 = newTripleArray(previewLightColour);
    auto reach = std::make_unique<std::uint8_t[]>(1);
    reach[0] = 1;
    *reaches = reach.release();
    return 1;
}

void CMy3DViewApp::releaseLightData(float* positions, float* colours1, float* colours2,
                                    std::uint8_t* reaches) {
    // The arrays of getLightsAtPoint, handed across the plug-in interface.
    delete[] positions;
    delete[] colours1;
    delete[] colours2;
    delete[] reaches;
}

std::vector<int> CMy3DViewApp::figureTypesExcept(const std::vector<int>& except) {
    std::vector<int> types;
    for (int code = 0; code < figureTypeCount; ++code) {
        if (std::find(except.begin(), except.end(), code) == except.end()) {
            types.push_back(code);
        }
    }
    return types;
}
