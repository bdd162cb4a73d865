// The display commands: switches that set the negation of the main view's
// value in every view (and camera window where the setting is shared), the
// displayed texture kind, the background colour, the editing light, drawing
// on threads and clipping at the drawing plane. None changes the scene.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxFormDialog.h"
#include "interaction/QxInteractionFactories.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDisplayCommandForms.h"
#include "view/QxGLViewEngine.h"

namespace {

// Lends out the main view's engine as a raw pointer that the caller must not delete. Null means
// there is no main view or its engine pointer is empty, and callers test for that before use.
QxGLViewEngine* mainEngine(Qx3DViewManager& manager) {
    Qx3DView* main = manager.getMainView();
    return main != nullptr ? main->engine.get() : nullptr;
}

// The engine flag of the main view; false without a main engine.
template <class Read> bool mainEngineFlag(Qx3DViewManager& manager, Read read) {
    QxGLViewEngine* engine = mainEngine(manager);
    // The null test comes first, so read never runs without an engine and the switch then counts
    // as off.
    return engine != nullptr && read(*engine);
}

} // namespace

// Hands the kind to the views in the list and ignores numbers outside 0 to 6, the range of the
// seven kind commands registered below. It does not redraw; showTextureKind does that once the
// views have the new kind.
void Qx3DViewManager::setDrawingTextureType(int kind) {
    if (kind < 0 || kind > 6)
        return;
    for (const auto& view : viewList)
        if (view != nullptr)
            view->setTextureKind(kind);
}

// Serves switches whose value goes into the draw lists. rebuildDrawLists reads textureDrawing,
// showAxes and showMetaSurface, so a repaint alone would still show the old lists; the scene is
// flagged as changed before the redraw for that reason.
void Qx3DViewManager::markDisplayChangedAndRedraw() {
    if (doc != nullptr)
        doc->setSceneChanged();
    redraw(false);
}

// Both the menu tick and toggleDisplaySwitch take the current state from here, so a new switch
// needs a case under the same number in both methods. Values held per view are read from the main
// view, except for 33629, which asks the first view; the rest are the manager's own. A missing
// main view or an unknown number gives false.
bool Qx3DViewManager::isDisplaySwitchOn(int commandId) {
    Qx3DView* main = getMainView();
    switch (commandId) {
    case 32783:
        return mainEngineFlag(*this, [](QxGLViewEngine& e) { return e.isSinglePass(); });
    case 32968:
        return mainEngineFlag(*this, [](QxGLViewEngine& e) { return e.isDrawFigureDirection(); });
    case 32815:
        return mainEngineFlag(*this, [](QxGLViewEngine& e) { return e.isDrawBackFaces(); });
    case 33202:
        return mainEngineFlag(*this, [](QxGLViewEngine& e) { return e.isDrawSelection(); });
    case 33151:
        return main != nullptr && main->transparencyShown;
    case 32797:
        return textureDrawing;
    case 32801:
        return mainEngineFlag(*this, [](QxGLViewEngine& e) { return e.isBackgroundImageShown(); });
    case 32904:
        return showAxes;
    case 32905:
        return show3DCursor;
    case 32909:
        return isDrawingPlaneDrawing();
    case 33149:
        return main != nullptr && main->showRenderFrame;
    case 33043:
        return showMetaSurface;
    case 32807:
        return editHeadlight;
    case 33629:
        // Ticked while the first view draws on its thread.
        return !viewList.empty() && viewList.front() != nullptr && !viewList.front()->drawDirectly;
    default:
        return false;
    }
}

void Qx3DViewManager::toggleDisplaySwitch(int commandId) {
    // The new value is worked out once, before a view is touched, and then given to the views
    // alike. If the main view shows its selection and a second view does not, on is false and both
    // end up hiding it; flipping view by view would swap them instead.
    const bool on = !isDisplaySwitchOn(commandId);
    Qx3DView* main = getMainView();
    switch (commandId) {
    case 32783:
        // Waits for the drawing threads first, so the setting does not change under a frame that
        // is still being drawn.
        waitForDrawingThreads();
        setWireFrameDrawing(on);
        markDisplayChangedAndRedraw();
        break;
    case 32968:
        waitForDrawingThreads();
        setFigureDirectionDrawing(on);
        redraw(false);
        break;
    case 32815:
        setDrawBackFaces(on);
        redraw(false);
        break;
    case 33202:
        // Each view repaints as soon as its flag changed; camera windows keep theirs.
        for (const auto& view : viewList) {
            if (view == nullptr || view->engine == nullptr)
                continue;
            view->engine->setShowSelection(on);
            view->redrawNow();
        }
        break;
    case 33151:
        setTransparencyDrawing(on);
        markDisplayChangedAndRedraw();
        break;
    case 32797:
        setTextureDrawing(on);
        markDisplayChangedAndRedraw();
        break;
    case 32801: {
        // The image and the sky sphere are set as a pair because isDisplaySwitchOn looks at the
        // image flag alone. Setting one without the other would leave the tick wrong for the
        // sphere.
        const auto both = [on](QxGLViewEngine& engine) {
            engine.setBackgroundImageShown(on);
            engine.setSkySphereShown(on);
        };
        for (const auto& view : viewList)
            if (view != nullptr && view->engine != nullptr)
                both(*view->engine);
        for (QxCameraFrameView* camera : cameraViews())
            both(camera->engine());
        redraw(false);
        break;
    }
    case 32904:
        // The axes are an auxiliary drawer that rebuildDrawLists adds or leaves out, so this field
        // has no effect until the lists are rebuilt.
        showAxes = on;
        markDisplayChangedAndRedraw();
        break;
    case 32905:
        setDraw3DCursor(on);
        // Marked whether or not the value changed.
        markDisplayChangedAndRedraw();
        break;
    case 32909:
        setDrawingPlaneDrawing(on);
        redraw(false);
        break;
    case 33149:
        // The render frame is a setting of the main view alone, so no other view is repainted.
        if (main != nullptr) {
            main->showRenderFrame = on;
            main->redrawNow();
        }
        break;
    case 33043:
        showMetaSurface = on;
        markDisplayChangedAndRedraw();
        break;
    case 32807:
        // Marks the document as modified instead of the scene as changed, since the draw lists do
        // not depend on the headlight.
        editHeadlight = on;
        for (const auto& view : viewList)
            if (view != nullptr && view->engine != nullptr)
                view->engine->setHeadlight(on);
        if (doc != nullptr)
            doc->setModified();
        redraw(false);
        break;
    case 33629:
        waitForDrawingThreads();
        // Flips the manager's drawAllAtOnce and leaves on unused. The lists must be rebuilt
        // afterwards because rebuildDrawLists shuffles the parts when this flag is off and keeps
        // them in order when it is on.
        setDrawAllAtOnce(!drawAllAtOnce);
        markDisplayChangedAndRedraw();
        break;
    default:
        break;
    }
}

void Qx3DViewManager::showTextureKind(int kind) {
    Qx3DView* main = getMainView();
    // Choosing the kind already shown costs no rebuild. The comparison is with the main view only;
    // without a main view the kind is still passed on.
    if (main != nullptr && main->textureKind.load() == kind)
        return;
    setDrawingTextureType(kind);
    markDisplayChangedAndRedraw();
}

void Qx3DViewManager::chooseBackgroundColour() {
    QxFormDialog<QxBackgroundColourForm>* dialog = installedFormDialog<QxBackgroundColourForm>();
    QxGLViewEngine* engine = mainEngine(*this);
    // Both are needed: the dialog to ask, and the main engine to supply the colour the form starts
    // with.
    if (dialog == nullptr || engine == nullptr)
        return;
    QxBackgroundColourForm form;
    form.colour = packBackgroundColour(engine->getClearColour());
    // Leaving the dialog without accepting returns here, before the background is touched. The
    // form holds the colour packed in one value, so it is split into three floats again before it
    // is applied.
    if (!dialog->run(form))
        return;
    float rgb[3];
    unpackBackgroundColour(form.colour, rgb);
    setBackgroundColor(rgb[0], rgb[1], rgb[2]);
    redraw(false);
}

void Qx3DViewManager::resetBackgroundColour() {
    setBackgroundColor(0.0f, 0.0f, 0.0f);
    redraw(false);
}

void Qx3DViewManager::resetEditLightDirection() {
    if (Qx3DView* main = getMainView(); main != nullptr && main->engine != nullptr)
        main->setEditLightDirection(0.0, -45.0);
    // The document is marked as modified and the views are redrawn even when there was no main
    // engine to take the direction.
    if (doc != nullptr)
        doc->setModified();
    redraw(false);
}

void Qx3DViewManager::chooseDrawingNumberAtOnce() {
    QxFormDialog<QxDrawingNumberForm>* dialog = installedFormDialog<QxDrawingNumberForm>();
    QxGLViewEngine* engine = mainEngine(*this);
    if (dialog == nullptr || engine == nullptr)
        return;
    // Opens an update that endUpdate must close. The checks that can return early stand above this
    // line; a return between the two calls would leave the update open.
    beginUpdate();
    QxDrawingNumberForm form;
    form.count = engine->getDrawingNumberAtOnce();
    // A cancelled dialog or a count of zero or less keeps the present number.
    if (dialog->run(form) && form.count > 0)
        setDrawingNumberAtOnce(form.count);
    endUpdate();
}

// Choosing the active mode again switches clipping off, and choosing the other one replaces it
// directly. From 0, the modes 1, 1 give 1 and then 0, while 1, 2 give 1 and then 2. Only the main
// view is clipped and repainted.
void Qx3DViewManager::toggleDrawingPlaneClipping(int mode) {
    Qx3DView* main = getMainView();
    if (main == nullptr)
        return;
    if (main->clipMode == mode) {
        Qx3DView* first = viewList.empty() ? nullptr : viewList.front().get();
        main->drawDirectly = first != nullptr ? first->drawDirectly : main->drawDirectly;
        main->clipMode = 0;
    } else {
        main->drawDirectly = true;
        main->clipMode = mode;
    }
    main->redrawNow();
}

// The callbacks keep a pointer to this manager, so it must stay alive for as long as the registry
// can run or update these commands.
void Qx3DViewManager::registerDisplayCommands(QxCommandRegistry& registry) {
    struct SwitchRow {
        int id;
        const char16_t* text;
        const char16_t* prompt;
        const char16_t* toolTip;
    };
    static constexpr SwitchRow switches[] = {
        {32783, u"面のワイヤーフレーム表示(&W)", u"面をワイヤーフレームで表示します。",
         u"ワイヤーフレーム表示"},
        {32968, u"図形の方向表示(&D)", u"図形の方向（三角形の法線等）を表示します。",
         u"図形の方向表示"},
        {32815, u"面の裏側を描画(&B)", u"面の裏側を描画します。", u"面の裏側を描画"},
        {33202, u"選択状態の表示(&E)", u"図形の選択状態を表示します。", u"選択状態の表示"},
        {33151, u"透明表示(&A)",
         u"材質が透明である図形を編集画面で透明に表示するかしないかを指定します。", u"透明表示"},
        {32797, u"テクスチャ(&T)", u"テクスチャを表示、または隠します。", u"テクスチャの表示"},
        {32801, u"背景/天球画像(&B)", u"背景/天球画像を表示、または隠します。",
         u"背景/天球画像の表示"},
        {32904, u"座標軸(&S)", u"座標軸を表示、または隠します。", u"座標軸の表示"},
        {32905, u"三次元カーソル(&3)", u"三次元カーソルを表示、または隠します。",
         u"三次元カーソルの表示"},
        {32909, u"描画平面(&P)", u"描画平面を表示、または隠します。", u"描画平面の表示"},
        {33149, u"レンダリング範囲の表示(&R)", u"編集画面にレンダリングされる範囲を表示します。",
         u"レンダリング範囲の表示"},
        {33043, u"メタボール形状の表示(&S)",
         u"編集画面でメタボールによってできたメタボール形状を表示します。",
         u"メタボール形状の表示"},
        {32807, u"視点とともに回転(&E)",
         u"視点が回転するとともに編集用光源も回転するかどうかを設定します。",
         u"視点とともに編集用光源を回転"},
        {33629, u"マルチスレッド描画を行う(&M)",
         u"編集画面で、マルチスレッド描画を行うかどうかを指定します。",
         u"マルチスレッド描画を行う"},
    };
    for (const SwitchRow& row : switches) {
        // A copy for the callbacks to capture by value. They run long after the loop has ended,
        // when a reference to its row variable would be dead.
        const int id = row.id;
        QxCommand command{id, row.text, row.prompt, row.toolTip, "",
                          [this, id] { toggleDisplaySwitch(id); },
                          [this, id] { return QxCommandState{true, isDisplaySwitchOn(id)}; }};
        // This switch gets its own update callback: with neither a background image nor a sky
        // sphere image in the document there is nothing to show, so the command is disabled. One
        // of the two is enough to enable it.
        if (id == 32801)
            command.update = [this] {
                const bool images = doc != nullptr && (doc->backgroundImage != nullptr ||
                                                       doc->skySphereImage != nullptr);
                return QxCommandState{images, isDisplaySwitchOn(32801)};
            };
        registry.add(std::move(command));
    }

    struct KindRow {
        int id;
        const char16_t* text;
        const char16_t* prompt;
        const char16_t* toolTip;
    };
    // The position of a row is the texture kind it selects, so 32981 stands for kind 0 and 32987
    // for kind 6. Reordering the rows would make the menu texts select other kinds.
    static constexpr KindRow kinds[] = {
        {32981, u"標準(&N)", u"標準テクスチャを表示します。", u"標準テクスチャの表示"},
        {32982, u"凹凸(&U)", u"凹凸テクスチャを表示します。", u"凹凸テクスチャの表示"},
        {32983, u"透明度(&P)", u"透明度テクスチャを表示します。", u"透明度テクスチャの表示"},
        {32984, u"光沢(&S)", u"光沢テクスチャを表示します。", u"光沢テクスチャの表示"},
        {32985, u"反射率(&R)", u"反射率テクスチャを表示します。", u"反射率テクスチャの表示"},
        {32986, u"クリッピング(&C)", u"クリッピングテクスチャを表示します。",
         u"クリッピングテクスチャの表示"},
        {32987, u"発光(&M)", u"発光テクスチャを表示します。", u"発光テクスチャの表示"},
    };
    // The bound must equal the number of rows and agree with the range check in
    // setDrawingTextureType.
    for (int kind = 0; kind < 7; ++kind) {
        const KindRow& row = kinds[kind];
        registry.add({row.id, row.text, row.prompt, row.toolTip, "",
                      [this, kind] { showTextureKind(kind); },
                      [this, kind] {
                          Qx3DView* main = getMainView();
                          return QxCommandState{true,
                                                main != nullptr && main->textureKind.load() == kind};
                      }});
    }

    registry.add({32888, u"背景色の設定(&C)...", u"編集画面の背景色を設定します。", u"背景色の設定",
                  "", [this] { chooseBackgroundColour(); }, {}});
    registry.add({32891, u"デフォルトの背景色(&D)",
                  u"編集画面の背景色をデフォルトの設定に戻します。", u"デフォルトの背景色", "",
                  [this] { resetBackgroundColour(); }, {}});
    // Mode 25's operation is made by the factory the program registers at
    // start-up; the command is enabled while one is registered.
    registry.add({32839, u"方向(&L)...", u"編集用光源の方向を設定します。", u"編集用光源の方向", "",
                  [this] {
                      // Looked up again when the command runs, because the answer given to the
                      // earlier menu update may no longer hold.
                      const QxInteractionFactory* factory = findInteractionFactory(25);
                      if (factory == nullptr)
                          return;
                      // The same command while the operation runs ends it.
                      QxInteractionFactory make = *factory;
                      // The callback carries its own copy of the factory, so it does not depend on
                      // the pointer found above staying valid.
                      startInteraction(25, [this, make] { return make(*this); });
                  },
                  [] { return QxCommandState{findInteractionFactory(25) != nullptr, false}; }});
    registry.add({33129, u"デフォルトの方向(&D)", u"編集用光源の方向をデフォルトに戻します。",
                  u"編集用光源-デフォルトの方向", "", [this] { resetEditLightDirection(); }, {}});
    // Enabled only while drawAllAtOnce is off, since a number of elements per step has no meaning
    // when everything is drawn in one go.
    registry.add({32889, u"一度に描画する要素の数...",
                  u"画面書き換え時に一度に描画される要素の数を設定します。",
                  u"一度に描画する要素の数", "", [this] { chooseDrawingNumberAtOnce(); },
                  [this] { return QxCommandState{!drawAllAtOnce, false}; }});
    // Mode 1 here and mode 2 in the next command share the single clipMode field, so at most one
    // of the two is ticked.
    registry.add({33142, u"描画平面より上を隠す(&U)",
                  u"図形の描画平面より上にある部分を隠して表示します。", u"描画平面より上を隠す",
                  "", [this] { toggleDrawingPlaneClipping(1); },
                  [this] {
                      Qx3DView* main = getMainView();
                      return QxCommandState{true, main != nullptr && main->clipMode == 1};
                  }});
    registry.add({33143, u"描画平面より下を隠す(&L)",
                  u"図形の描画平面より下にある部分を隠して表示します。", u"描画平面より下を隠す",
                  "", [this] { toggleDrawingPlaneClipping(2); },
                  [this] {
                      Qx3DView* main = getMainView();
                      return QxCommandState{true, main != nullptr && main->clipMode == 2};
                  }});
}
