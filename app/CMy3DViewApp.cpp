// The application object's lifetime, the program-wide reference and the
// small services: last folder, light query and the
// figure-type complement.

#include "app/CMy3DViewApp.h"

#include "api/QxApiContext.h"
#include "api/QxApiManagerServices.h"

#include "app/dialogs/QxQtJapaneseTexts.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewAppHooks.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"
#include "materials/plugins/QxPluginHostState.h"


#include <algorithm>
#include <memory>

namespace {

CMy3DViewApp* theApp = nullptr;

// The number of figure type codes (0 … 23).
constexpr int figureTypeCount = 24;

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

int CMy3DViewApp::getLightsAtPoint(const float point[3], float** colours, float** vectors,
                                   float** directions, char** parallel) const {
    return getPluginLightsAtPoint(point, colours, vectors, directions, parallel);
}

void CMy3DViewApp::releaseLightData(float* colours, float* vectors, float* directions,
                                    char* parallel) {
    releasePluginLightData(colours, vectors, directions, parallel);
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
