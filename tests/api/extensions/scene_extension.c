/* The sample scene: one command "サンプル\nシーン" that builds one object of
 * every kind the interface makes inside one undo command, renders it and
 * sets up the animation, and logs each step's result ("scene <step>
 * <value>") to the file KM_TEST_EXTENSION_LOG names. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Builds the scene as a chain of independent steps inside one undo command, with drawing locked,
   and renders only after the command is closed and the view redrawn. Each step makes its objects,
   fills them, adds them to the document, releases its references and logs one combined result. A
   failed step does not stop the ones after it. The texture is the one object shared between steps:
   it is made first, used by the surface and the triangle, and released after the last step. */
static void sceneLog(const char* text, long value) { extensionLogLine("scene", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"サンプル\nシーン"; }

/* Adds the figure and releases the caller's reference. */
static long sceneAdd(km_handle figure) {
    /* The reference is given up whether or not the figure was added, so callers must not use the
       handle after this. */
    long added = figure != NULL && km_model_addFigure(figure);
    km_object_decrementRefCount(figure);
    return added;
}

/* A scalar curve through (0, 0.2), (1, 0.9), (2, 0.4), (3, 0.6). */
static km_handle sceneScalarCurve(void) {
    const double x[4] = {0, 1, 2, 3}, y[4] = {0.2, 0.9, 0.4, 0.6}, z[4] = {0, 0, 0, 0};
    const double w[4] = {1, 1, 1, 1};
    /* These clamped knots make the four points Bezier control points: the curve meets the first
       and last, while the middle two only pull it. Halfway, at x = 1.5, y is (0.2 + 3 x 0.9 + 3 x
       0.4 + 0.6) / 8 = 0.5875. */
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    km_handle curve = km_model_makeNurbsCurve();
    /* On failure the curve is released here, so a caller owns something only when the result is
       not NULL. */
    if (!km_nurbsCurve_init(curve, 3, x, y, z, w, 4, knots, 0)) {
        km_object_decrementRefCount(curve);
        return NULL;
    }
    return curve;
}

/* A 4 x 4 texture of blue, green, red rows, added to the document. */
static km_handle sceneTexture(void) {
    uint8_t picture[4 * 4 * 3];
    /* The largest step is 15 x 16 = 240, so blue rises from 0 to 240 and red falls from 255 to 15
       without leaving a byte. */
    for (int i = 0; i < 16; ++i) {
        picture[i * 3] = (uint8_t)(i * 16);
        picture[i * 3 + 1] = 128;
        picture[i * 3 + 2] = (uint8_t)(255 - i * 16);
    }
    km_handle texture = km_model_makeTexture();
    /* The chain stops at the first failure, so a texture without its bitmap is neither named nor
       added. The handle is returned either way and the caller releases it. */
    long made = km_texture_setBitmap(texture, 4, 4, picture) && km_texture_setName(texture, u"模様") &&
                km_model_addTexture(texture);
    sceneLog("texture", made);
    return texture;
}

static void sceneMaterial(void) {
    km_handle material = km_model_makeMaterial();
    long made = km_material_setName(material, u"シーンの材質");
    km_material_setDiffuse(material, 200, 40, 30);
    /* Joining with &= keeps later calls running after a failure, unlike &&. It works on bits, so
       success has to be reported as 1: 1 & 2 would give 0. */
    made &= km_material_addEffect(material, u"km.test", NULL, 0);
    km_handle curve = sceneScalarCurve();
    /* The address of the single handle serves as an array of one curve. The local reference is
       dropped after the call. */
    made &= curve != NULL && km_material_setParameterAnimationCurves(material, 3, &curve);
    km_object_decrementRefCount(curve);
    made &= km_model_addMaterial(material);
    km_object_decrementRefCount(material);
    sceneLog("material", made);
}

static void sceneNurbs(km_handle texture) {
    /* The middle points pull equally up and down, so the curve is S-shaped and crosses y = 0
       halfway, at x = 1.5. */
    const double cx[4] = {0, 1, 2, 3}, cy[4] = {0, 2, -2, 0}, cz[4] = {5, 5, 5, 5};
    const double cw[4] = {1, 1, 1, 1};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    km_handle curve = km_model_makeNurbsCurve();
    long made = km_nurbsCurve_init(curve, 3, cx, cy, cz, cw, 4, knots, 0);
    made &= sceneAdd(curve);
    sceneLog("curve", made);

    double xs[4][4], ys[4][4], zs[4][4], ws[4][4];
    const double *px[4], *py[4], *pz[4], *pw[4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            xs[i][j] = i;
            ys[i][j] = j;
            /* Only the four inner control points are raised. The border stays flat, and the middle
               of the surface reaches 0.75 x 0.75 = 0.5625, not 1. */
            zs[i][j] = (i == 1 || i == 2) && (j == 1 || j == 2) ? 1.0 : 0.0;
            ws[i][j] = 1;
        }
        /* The call takes tables of row pointers, so the grids are handed over row by row, with i
           as the first index. */
        px[i] = xs[i];
        py[i] = ys[i];
        pz[i] = zs[i];
        pw[i] = ws[i];
    }
    km_handle surface = km_model_makeNurbsSurface();
    made = km_nurbsSurface_init(surface, 3, 3, px, py, pz, pw, 4, 4, knots, knots, 0, 0);
    km_handle space = sceneScalarCurve();
    km_handle plane = km_model_makeNurbsCurve();
    /* These points lie in the surface's parameter plane, so they must stay within the 0 to 1 range
       of its knots. The weights and knots of the first curve are reused. */
    const double tx[4] = {0.2, 0.8, 0.8, 0.2}, ty[4] = {0.2, 0.2, 0.8, 0.8}, tz[4] = {0, 0, 0, 0};
    made &= km_nurbsCurve_init(plane, 3, tx, ty, tz, cw, 4, knots, 0);
    /* One trim curve is given as a pair, the curve in space and its counterpart in the parameter
       plane. Both references are held until the surface has been set up. */
    made &= km_nurbsSurface_setTrimCurves(surface, &space, &plane, 1);
    made &= km_nurbsSurface_setTexture(surface, 0, texture, 0, 0, 1, 1);
    km_object_decrementRefCount(space);
    km_object_decrementRefCount(plane);
    made &= sceneAdd(surface);
    sceneLog("surface", made);
}

static void sceneHeightField(void) {
    /* Nine heights for a 3 x 3 grid: 0 at the corners, 1 at the middle of each side and 2 in the
       centre. */
    const double heights[9] = {0, 1, 0, 1, 2, 1, 0, 1, 0};
    km_handle field = km_model_makeHeightField();
    long made = km_heightField_setAllData(field, 3, 3, heights);
    made &= km_heightField_setSize(field, 4, 4);
    made &= sceneAdd(field);
    sceneLog("heightField", made);
}

static void sceneMetaballs(void) {
    /* All eight makers have the same signature, so one loop covers every kind and the figures keep
       the shape they are made with. */
    km_handle (*makers[8])(void) = {km_model_makeMetaBall,     km_model_makeMetaEllipsoid,
                                    km_model_makeMetaTorus,    km_model_makeMetaBox,
                                    km_model_makeMetaCylinder, km_model_makeMetaPyramid,
                                    km_model_makeMetaCone,     km_model_makeMetaLine};
    long made = 1;
    for (int i = 0; i < 8; ++i) {
        km_handle ball = makers[i]();
        /* Only the first figure gets a warp, attached before sceneAdd gives up the handle. */
        if (i == 0) {
            km_handle warp = km_metaFigure_makeWarp();
            km_metaWarp_setTwist(warp, 0, 0, 30);
            km_metaFigure_setWarp(ball, warp);
            km_object_decrementRefCount(warp);
        }
        made &= sceneAdd(ball);
    }
    sceneLog("metaballs", made);
}

static void sceneJointAndPart(void) {
    km_handle joint = km_model_makeJoint();
    long made = km_group_setType(joint, 2);
    /* The joint joins the document before its position and parameters are set, so those calls act
       on a joint already added. */
    made &= km_model_addGroup(joint);
    made &= km_joint_setPosition(joint, 0, 0, 0, 0, 0, 1, 1, 0, 0);
    const double angle = 30;
    made &= km_joint_setParameters(joint, &angle);
    km_object_decrementRefCount(joint);
    sceneLog("joint", made);

    km_handle part = km_model_makePart();
    made = km_part_setName(part, u"部品");
    made &= km_model_addPart(part);
    km_handle point = km_model_makePoint();
    /* The point goes into the part and is not added to the model on its own; it enters the scene
       through the part figure that refers to the part. */
    made &= km_part_addFigure(part, point);
    km_object_decrementRefCount(point);
    km_handle placing = km_model_makePartFigure();
    made &= km_partFigure_setReferencePart(placing, part);
    made &= km_partFigure_setExpansion(placing, 2, 2, 2);
    made &= sceneAdd(placing);
    /* The part handle is needed until the placing figure refers to it, so it is released last. */
    km_object_decrementRefCount(part);
    sceneLog("part", made);
}

static void sceneBasicFigures(km_handle texture) {
    /* A square from four segments given end to start: one closed chain. */
    const double x1[4] = {0, 1, 1, 0}, y1[4] = {0, 0, 1, 1}, z1[4] = {0, 0, 0, 0};
    const double x2[4] = {1, 1, 0, 0}, y2[4] = {0, 1, 1, 0}, z2[4] = {0, 0, 0, 0};
    km_handle polyline = km_model_makePolyline();
    km_polyline_addSegments(polyline, x1, y1, z1, x2, y2, z2, 4);
    /* Four segments have eight ends. Four vertices and a closed result show that ends at the same
       place were merged. */
    long made = km_polyline_getVertexCount(polyline) == 4 && km_polyline_isClosed(polyline);
    made &= sceneAdd(polyline);
    sceneLog("polyline", made);

    km_handle triangle = km_model_makeTriangle();
    /* Vertex 0 is not set and keeps the position the new triangle gave it. */
    made = km_triangle_setVertex(triangle, 1, 1, 0, 0) && km_triangle_setVertex(triangle, 2, 0, 1, 0);
    const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    km_triangle_setTexture(triangle, texture, u, v);
    /* Starting from NULL makes a missing texture visible. The handle read back is a separate
       reference and is released apart from the shared texture. */
    km_handle mapped = NULL;
    double ru[3], rv[3];
    km_triangle_getTexture(triangle, &mapped, ru, rv);
    made &= mapped != NULL;
    km_object_decrementRefCount(mapped);
    made &= sceneAdd(triangle);
    sceneLog("triangle", made);

    km_handle arc = km_model_makeArc();
    km_arc_setCenter(arc, 0, 0, 2);
    /* The start direction is perpendicular to the normal, as an arc in that plane needs. The
       result is a quarter circle of radius 2 starting at (2, 0, 2). */
    made = km_arc_setNormal(arc, 0, 0, 1) && km_arc_setStartDirection(arc, 1, 0, 0) &&
           km_arc_setArcRadius(arc, 2) && km_arc_setAngle(arc, 90);
    made &= sceneAdd(arc);
    sceneLog("arc", made);

    /* The font record goes out and back unchanged. */
    km_handle text = km_model_makeText();
    made = km_text_setString(text, u"シーン") && km_text_setHeight(text, 1);
    /* Each getFont call returns a record that is released with free. The memcmp covers the whole
       record, so every byte has to survive the round trip. */
    km_font_record* font = km_text_getFont(text);
    made &= font != NULL && km_text_setFont(text, font);
    km_font_record* again = km_text_getFont(text);
    made &= again != NULL && font != NULL && memcmp(font, again, sizeof(km_font_record)) == 0;
    free(font);
    free(again);
    made &= sceneAdd(text);
    sceneLog("text", made);

    km_handle light = km_model_makeLight();
    km_light_setPosition(light, 0, 0, 10);
    km_light_setDirection(light, 0, 0, -1);
    km_light_setColor(light, 255, 240, 200);
    made = sceneAdd(light);
    sceneLog("light", made);

    /* Two keys, with one array per coordinate. The third group repeats the first one unit higher,
       (10, -20, 5) and (10, -20, 6), so it holds points and not directions. */
    const double px[2] = {0, 10}, py[2] = {-20, -20}, pz[2] = {5, 5};
    const double dx[2] = {0, 10}, dy[2] = {0, 0}, dz[2] = {0, 0};
    const double ux[2] = {0, 10}, uy[2] = {-20, -20}, uz[2] = {6, 6};
    km_handle path = km_model_makeCameraPath();
    made = km_cameraPath_init(path, px, py, pz, dx, dy, dz, ux, uy, uz, 2);
    made &= sceneAdd(path);
    sceneLog("cameraPath", made);
}

static void sceneMeshes(void) {
    /* A square of two triangles at x = 6. */
    const double x[4] = {6, 7, 7, 6}, y[4] = {0, 0, 1, 1}, z[4] = {0, 0, 0, 0};
    /* The triangles share the diagonal 0-2 and cross it in opposite directions, so both face the
       same way. */
    int32_t first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
    int32_t* const triangles[2] = {first, second};
    km_handle mesh = km_model_makeTriangleMesh();
    long made = km_triangleMesh_init(mesh, x, y, z, 4, triangles, 2);
    made &= km_triangleMesh_getTriangleCount(mesh) == 2;
    made &= sceneAdd(mesh);
    sceneLog("mesh", made);

    /* A cube of six quads at x = -6. */
    const double cx[8] = {-7, -5, -5, -7, -7, -5, -5, -7}, cy[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    const double cz[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    /* Each quad runs counterclockwise seen from outside, and every edge belongs to two faces,
       which the closed check below depends on. */
    int32_t f0[4] = {0, 3, 2, 1}, f1[4] = {4, 5, 6, 7}, f2[4] = {0, 1, 5, 4};
    int32_t f3[4] = {1, 2, 6, 5}, f4[4] = {2, 3, 7, 6}, f5[4] = {3, 0, 4, 7};
    int32_t* const faces[6] = {f0, f1, f2, f3, f4, f5};
    const int32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    km_handle cube = km_model_makeSDivSurface();
    made = km_sDivSurface_init(cube, cx, cy, cz, 8, faces, sizes, 6);
    made &= km_sDivSurface_isClosed(cube);
    made &= sceneAdd(cube);
    sceneLog("sdivCube", made);
}

static void sceneViewsAndSystems(void) {
    km_handle eye = km_model_makeEyePosition();
    long made = km_eyePosition_setName(eye, u"正面から");
    km_eyePosition_setPerspective(eye, 1);
    /* The eye stands at (0, -30, 5) and looks at the origin. */
    made &= km_eyePosition_setEyePositionAndObservationPoint(eye, 0, -30, 5, 0, 0, 0);
    made &= km_model_addEyePosition(eye);
    km_object_decrementRefCount(eye);
    sceneLog("eyePosition", made);

    km_handle system = km_model_makeUserCoordinateSystem();
    made = km_userCoordinateSystem_setName(system, u"傾いた系");
    made &= km_userCoordinateSystem_setCoordinateSystem(system, 1, 2, 3, 2, 0, 0, 1, 1, 0);
    made &= km_model_addUserCoordinateSystem(system);
    km_object_decrementRefCount(system);
    sceneLog("coordinateSystem", made);
}

/* Renders 64 x 48, reads pixels, alpha and depth, saves the picture to the
 * PNG that KM_TEST_SCENE_PNG names and its getImage bytes beside it
 * ("<name>.rgb"); then ten frames, moved to frame 5. */
static void sceneRenderAndAnimate(void) {
    const char* png = getenv("KM_TEST_SCENE_PNG");
    char16_t path[512];
    size_t length = png != NULL ? strlen(png) : 0;
    /* With the variable unset, empty or too long, the function returns before rendering and logs
       nothing. A length of 511 still fits, as the copy includes the terminator at index 511. */
    if (length == 0 || length >= 512)
        return;
    for (size_t i = 0; i <= length; ++i)
        path[i] = (char16_t)(unsigned char)png[i]; /* the tests' folders are ASCII */
    km_renderingManager_setPreserveAlphaImage(1);
    long done = km_renderingManager_setImageSize(64, 48) && km_renderingManager_render();
    sceneLog("render", done);
    /* Static storage keeps the buffers off the stack: 9216 bytes of pixels and two arrays of 24576
       bytes. */
    static uint8_t pixels[64 * 48 * 3];
    static double alpha[64 * 48], depth[64 * 48];
    /* The image capacity is counted in bytes, the alpha and depth capacities in elements. */
    done = km_renderingManager_getImage_n(pixels, sizeof pixels) &&
           km_renderingManager_getAlphaImage_n(alpha, 64 * 48) &&
           km_renderingManager_getDepthImage_n(depth, 64 * 48);
    long covered = 0;
    for (int i = 0; i < 64 * 48; ++i)
        covered += alpha[i] > 0.0;
    /* Successful reads are not enough: at least one pixel must have alpha above 0, so an empty
       picture logs 0. */
    sceneLog("pixels", done && covered > 0);
    sceneLog("saved", km_renderingManager_saveImage(path));
    /* The longest name takes 511 + 4 + 1 = 516 bytes, so the suffix is never cut off. */
    char raw[600];
    snprintf(raw, sizeof raw, "%s.rgb", png);
    FILE* file = fopen(raw, "wb");
    if (file != NULL) {
        fwrite(pixels, 1, sizeof pixels, file);
        fclose(file);
    }
    /* The maximum is set first so that frame 5 lies within the range, and the position is read
       back to confirm the move. */
    done = km_animationManager_setMaxAnimationPosition(10) &&
           km_animationManager_setAnimationPosition(5) &&
           km_animationManager_getAnimationPosition() == 5;
    sceneLog("frames", done);
}

void kmc_execute(void) {
    km_viewManager_lockDrawing();
    sceneLog("begin", km_model_beginUndoCommand(u"シーン"));
    km_handle texture = sceneTexture();
    sceneMaterial();
    sceneNurbs(texture);
    sceneHeightField();
    sceneMetaballs();
    sceneJointAndPart();
    sceneBasicFigures(texture);
    sceneMeshes();
    sceneViewsAndSystems();
    /* The surface and the triangle were the last users of this handle. */
    km_object_decrementRefCount(texture);
    sceneLog("end", km_model_endUndoCommand());
    km_viewManager_unlockDrawing();
    km_viewManager_redraw();
    /* Rendering comes after the command has ended and the lock is lifted, so it works on the
       finished scene and its settings stay outside the undo command. */
    sceneRenderAndAnimate();
}
