// The material preview: the analytic sphere and its backdrop, the plug-in
// calls per column job, the traced path of displacing materials and its
// parallel pixel body.

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxMaterialPreview.h"
#include "render/engine/QxPreviewGeometry.h"
#include "render/engine/QxPreviewPixels.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/primitives/QxPluginPreviewLight.h"
#include "tests/render/golden_ppm.h"
#include "tests/render/render_scene_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What the last image effect saw: the planes, copied.
struct PreviewCapture {
    int width = 0;
    int height = 0;
    std::vector<float> red, green, blue, opacity, depth, normalZ;
    std::vector<std::int32_t> mark;

    // Planes are row-major with rows packed at exactly `width` floats, so pixel (x, y) sits at y *
    // width + x. Nothing checks the range; callers keep x and y inside the captured size.
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
};

// One capture shared by the whole test program. Each preview with a capturing effect overwrites
// it, so a test reads it before it renders again.
PreviewCapture& previewCapture() {
    static PreviewCapture capture;
    return capture;
}

// Runs as an image effect inside the preview call. It copies the planes instead of keeping the
// record's pointers, so the tests can read them once renderMaterialPreview has returned.
void previewCapturePlanes(QxImageEffectRecord* r) {
    PreviewCapture& c = previewCapture();
    c.width = r->width;
    c.height = r->height;
    const std::size_t n = static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height);
    c.red.assign(r->red, r->red + n);
    c.green.assign(r->green, r->green + n);
    c.blue.assign(r->blue, r->blue + n);
    c.opacity.assign(r->opacity, r->opacity + n);
    c.depth.assign(r->distance, r->distance + n);
    // Only the z component is kept: with the view along z, N_z alone gives the angle between ray
    // and surface that the mirror and refraction tests need.
    c.normalZ.assign(r->normalPlanes[2], r->normalPlanes[2] + n);
    c.mark.assign(r->materialPlane, r->materialPlane + n);
}

// Counters of the block entries, shared by every binding of a test.
std::atomic<int> previewInits{0};
// Atomic, like the init counter, because column jobs may call these entries from several threads
// at once.
std::atomic<int> previewCleanUps{0};
void previewCountInit(void*, std::int32_t) {
    ++previewInits;
}
void previewCountCleanUp(void*, std::int32_t) {
    ++previewCleanUps;
}
// Answering 1 marks the material as displacing, which sends the preview down the traced path
// instead of the analytic sphere.
std::uint8_t previewDisplaces(void*, std::int32_t) {
    return 1;
}

// A cross-material entry that changes nothing.
void previewKeepSurface(QxCrossMaterialRecord*) {}
// Cuts a hole where the hit point lies right of the centre.
void previewCutRightHalf(QxCrossMaterialRecord* r) {
    // In scene coordinates the first centre column has x = +0.01 and the one before it -0.49, so
    // no pixel lies on 0 and the strict comparison splits the sphere cleanly.
    r->hole = r->hitPoint[0] > 0.0 ? 1 : 0;
}

// The spot size a plug-in would read, seen from a cross-material entry.
std::atomic<double> previewSeenSpot{0.0};
void previewReadSpot(QxCrossMaterialRecord*) {
    // The point is arbitrary and far from the pixel being shaded; the answer has to be the same
    // wherever it is asked. The last of many per-pixel writes remains.
    previewSeenSpot = renderSceneContext().getSpotSizeAtPoint({3.0, -2.0, 7.0});
}

// Whether the preview light was on during a volume call.
std::atomic<int> previewLightDuringVolume{-1};
void previewReadLight(QxVolumeEffectRecord*) {
    previewLightDuringVolume = isPreviewLightMode() ? 1 : 0;
}

// A material with its ambient, diffuse and specular colours at black, so that each test switches
// on just the light terms it measures. Effects are added through `add` and `capture` in the order
// they are wanted.
struct PreviewMaterial {
    PreviewMaterial() {
        material.setAmbient(0);
        material.setDiffuse(0);
        material.setSpecular(0);
        material.setShininess(1.0f);
        // The counters are global, so building a fixture restarts them. A test that renders twice
        // and wants only the second count has to reset them itself in between.
        previewInits = 0;
        previewCleanUps = 0;
    }
    // Appends an effect that counts its init and clean-up calls and returns it, so that the test
    // can fill in further entries. The material owns the effect.
    QxFunctionalMaterial& add() {
        material.addEffect(std::make_unique<QxFunctionalMaterial>());
        QxFunctionalMaterial& b = *material.getEffect(material.getEffectCount() - 1);
        // The init and clean-up entries take a pointer and an integer rather than a record, hence
        // the plain cast here where the record entries go through toPluginEntryPoint.
        b.init = reinterpret_cast<QxPluginEntryPoint>(&previewCountInit);
        b.cleanUp = reinterpret_cast<QxPluginEntryPoint>(&previewCountCleanUp);
        return b;
    }
    // An effect that only reads the finished planes (no init or clean-up).
    void capture() {
        material.addEffect(std::make_unique<QxFunctionalMaterial>());
        material.getEffect(material.getEffectCount() - 1)->getImageEffect =
            toPluginEntryPoint(&previewCapturePlanes);
    }
    QxMaterial material;
};

// The checker grey at a point of the analytic scene, as the backdrop shows it.
int previewExpectedGrey(double x, double y, double square) {
    // Floor, not truncation: truncating would merge the squares on both sides of zero. With
    // squares of 11, x = -3 belongs to square -1, while a cast alone would give 0.
    const long i = static_cast<long>(std::floor(x / square));
    const long j = static_cast<long>(std::floor(y / square));
    // An odd negative difference leaves a remainder of -1 in C++, so the test is for non-zero and
    // not for 1.
    return ((i - j) % 2 != 0) ? 255 : 0;
}

// The analytic scene coordinates of pixel (x, y).
void previewPlace(int x, int y, int width, int height, double& px, double& py) {
    // The centre lies 0.01 before the middle of the picture, and offsets left of or below it then
    // move by 0.5. For width 120, column 59 gives 59 - 59.99 + 0.5 = -0.49 and column 60 gives
    // 0.01.
    px = x - (width * 0.5 - 0.01);
    py = y - (height * 0.5 - 0.01);
    px += px < 0.0 ? 0.5 : 0.0;
    py += py < 0.0 ? 0.5 : 0.0;
}

// Widens the channels to int, so that failures print numbers rather than characters and
// differences cannot wrap.
std::array<int, 3> previewPixel(const QxImageBuffer& image, int x, int y) {
    std::uint8_t r = 0, g = 0, b = 0;
    image.getPixel(x, y, r, g, b);
    return {r, g, b};
}

TEST(MaterialPreviewGeometry, SphereAndCheckerFollowThePictureSize) {
    const QxPreviewGeometry g(120, 80, 10.0);
    // The radius is 0.4 of the smaller side: 0.4 x 80 = 32. The scale below maps these 32 pixels
    // to the preview size of 10.
    EXPECT_DOUBLE_EQ(g.radius, 32.0);
    EXPECT_DOUBLE_EQ(g.centreX, 59.99);
    EXPECT_DOUBLE_EQ(g.centreY, 39.99);
    EXPECT_DOUBLE_EQ(g.square, 11.0);
    EXPECT_DOUBLE_EQ(g.scale, 10.0 / 32.0);

    PreviewMaterial m;
    m.capture();
    QxImageBuffer image(120, 80);
    renderMaterialPreview(m.material, image);
    const PreviewCapture& c = previewCapture();
    ASSERT_EQ(c.width, 120);
    ASSERT_EQ(c.height, 80);
    // Row 40 crosses the sphere from column 28 to 91 (negative offsets gain 0.5).
    for (int x = 0; x < 120; ++x) {
        // Column 28 lies at 28 - 59.99 + 0.5 = -31.49, inside the radius of 32, and column 27 at
        // -32.49, outside. On the right, 91 gives 31.01 and 92 gives 32.01.
        EXPECT_EQ(c.mark[c.at(x, 40)], x >= 28 && x <= 91 ? 0 : -1) << "column " << x;
    }
    for (int y = 0; y < 80; ++y) {
        // The same count along a column, from a centre at 39.99: row 8 gives -31.49 and row 71
        // gives 31.01, while rows 7 and 72 fall just outside.
        EXPECT_EQ(c.mark[c.at(60, y)], y >= 8 && y <= 71 ? 0 : -1) << "row " << y;
    }
}

TEST(MaterialPreviewAnalytic, PlainOpaqueRedIsLitFromTheRightOnACheckerboard) {
    PreviewMaterial m;
    // Colours hold red in the lowest byte, then green, then blue, so this is pure red.
    m.material.setDiffuse(0x000000FFu);
    m.material.setAmbient(0x000000FFu);
    QxImageBuffer image(120, 80);
    renderMaterialPreview(m.material, image);
    // Centre: N = (0, 0, 1) nearly: 0.7 / sqrt 2 + 0.4 of red.
    const auto centre = previewPixel(image, 60, 40);
    // 0.7 x 0.7071 + 0.4 = 0.895, times 255 is 228.2, which the cast truncates to 228 just as the
    // preview truncates its channels.
    EXPECT_EQ(centre[0], static_cast<int>((0.7 * std::sqrt(0.5) + 0.4) * 255.0));
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
    // Brighter on the right, the ambient floor where the light does not reach.
    EXPECT_GT(previewPixel(image, 80, 40)[0], previewPixel(image, 40, 40)[0]);
    // Column 29 lies at x = -30.49, where the normal has N_x of about -0.95 and faces away from
    // the light. Only the ambient 0.4 x 255 = 102 is left.
    EXPECT_EQ(previewPixel(image, 29, 40)[0], static_cast<int>(0.4 * 255.0));
    // The background: squares of 1 + min(W, H) / 8 = 11 pixels.
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            double px = 0.0, py = 0.0;
            previewPlace(x, y, 120, 80, px, py);
            // The same inclusive edge as the sphere's own, so that a pixel exactly on the radius
            // is not taken for backdrop.
            if (px * px + py * py <= 32.0 * 32.0) {
                continue;
            }
            const int grey = previewExpectedGrey(px, py, 11.0);
            ASSERT_EQ(previewPixel(image, x, y), (std::array<int, 3>{grey, grey, grey}))
                << x << ", " << y;
        }
    }
    // Row 0: black up to column 4, white from 5 to 15.
    EXPECT_EQ(previewPixel(image, 4, 0)[0], 0);
    // Row 0 lies at y = -39.49, in square -4. Column 4 is at -55.49, square -6: the difference -2
    // is even, so black. Column 5 is at -54.49, square -5: the difference -1 is odd, so white.
    EXPECT_EQ(previewPixel(image, 5, 0)[0], 255);
    EXPECT_EQ(previewPixel(image, 15, 0)[0], 255);
    EXPECT_EQ(previewPixel(image, 16, 0)[0], 0);
}

// A black material with a mirror or a window, before a white (1) or black (2)
// background: what the sphere shows at its centre.
struct PreviewBackgroundCase {
    // The background mode: 1 is white and 2 is black. The cases fill these fields by position,
    // with the centre value before the corner value.
    int mode;
    double reflection;
    float opacity;
    int centreRed;
    int cornerRed;
};

class MaterialPreviewBackground : public testing::TestWithParam<PreviewBackgroundCase> {};

TEST_P(MaterialPreviewBackground, ReflectionsAndRefractionsSeeTheBackground) {
    const PreviewBackgroundCase& c = GetParam();
    PreviewMaterial m;
    m.material.setDiffuse(0x00FFFFFFu);
    m.material.setOpacity(c.opacity);
    m.material.setReflection(c.reflection);
    m.material.setPreviewBackground(c.mode);
    m.material.setShininess(1.0f);
    QxImageBuffer image(64, 64);
    renderMaterialPreview(m.material, image);
    // The sphere's radius here is 0.4 x 64 = 25.6 pixels, so the corner is plain background.
    EXPECT_EQ(previewPixel(image, 0, 0)[0], c.cornerRed);
    // In the mirror case the diffuse light alone would give 0.495 x 255, about 126, so 255 needs
    // the reflected white on top. With opacity 0 the lit surface adds nothing: the last case stays
    // black in spite of its white diffuse colour and full reflection.
    EXPECT_EQ(previewPixel(image, 32, 32)[0], c.centreRed);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MaterialPreviewBackground,
    testing::Values(
        // Opaque white mirror: diffuse light 0.7 / sqrt 2, the white above it.
        PreviewBackgroundCase{1, 1.0, 1.0f, 255, 255},
        PreviewBackgroundCase{2, 0.0, 0.0f, 0, 0},
        // Fully transparent, index 1: exactly the background times diffuse.
        PreviewBackgroundCase{1, 0.0, 0.0f, 255, 255},
        PreviewBackgroundCase{2, 1.0, 0.0f, 0, 0}));

TEST(MaterialPreviewAnalytic, TransparentIndexOneShowsTheCheckerUndistortedAndTinted) {
    PreviewMaterial m;
    m.capture();
    m.material.setDiffuse(0x0040FF80u); // red 0.5, green 1, blue 0.25
    m.material.setOpacity(0.0f);
    m.material.setRefraction(1.0);
    QxImageBuffer image(96, 64);
    renderMaterialPreview(m.material, image);
    const PreviewCapture& c = previewCapture();
    // Squares of 1 + 8 = 9 pixels, taken from the smaller side of the picture.
    const double square = 1.0 + 64 / 8.0;
    int sphere = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            // A mark of 0 is the previewed material and -1 is backdrop; only the sphere is tinted.
            if (c.mark[c.at(x, y)] != 0) {
                continue;
            }
            ++sphere;
            double px = 0.0, py = 0.0;
            previewPlace(x, y, 96, 64, px, py);
            // With index 1 the ray goes straight on, so the checker is looked up at the pixel's
            // own position. The result is 0 or 1.
            const double grey = previewExpectedGrey(px, py, square) / 255.0;
            // The planes are compared before they become bytes, which allows 1e-6 instead of a
            // whole grey level. The red byte 0x80 is 128 / 255, about 0.502.
            ASSERT_NEAR(c.red[c.at(x, y)], grey * (128.0 / 255.0), 1e-6) << x << ", " << y;
            ASSERT_NEAR(c.green[c.at(x, y)], grey, 1e-6);
            ASSERT_NEAR(c.blue[c.at(x, y)], grey * (64.0 / 255.0), 1e-6);
        }
    }
    // A disc of radius 25.6 covers about 2059 pixels. The bound makes sure the loop did not skip
    // the sphere and pass without comparing anything.
    EXPECT_GT(sphere, 1500);
}

TEST(MaterialPreviewAnalytic, MirrorShowsNothingOnTheRim) {
    PreviewMaterial m;
    m.capture();
    m.material.setReflection(1.0);
    m.material.setReflectionColor(0x00FFFFFFu);
    m.material.setPreviewBackground(1);
    QxImageBuffer image(80, 80);
    renderMaterialPreview(m.material, image);
    const PreviewCapture& c = previewCapture();
    int rim = 0;
    for (std::size_t k = 0; k < c.mark.size(); ++k) {
        if (c.mark[k] != 0) {
            continue;
        }
        // R = V - 2 (N.V) N has R_z = 2 N_z^2 - 1.
        const double rz = 2.0 * c.normalZ[k] * c.normalZ[k] - 1.0;
        // The stored normal is a float, so right at the border of the band its rounding could put
        // the pixel on either side.
        if (std::fabs(std::fabs(rz) - 0.1) < 1e-3) {
            continue; // too close to the border of the band to tell
        }
        // Here the reflected ray runs nearly parallel to the picture plane. |R_z| <= 0.1 means
        // N_z^2 from 0.45 to 0.55, a ring at about 0.67 to 0.74 of the sphere's radius.
        if (std::fabs(rz) <= 0.1) {
            ++rim;
            EXPECT_EQ(c.red[k], 0.0f);
        } else {
            // Exactly 1: a full white mirror before a white background, with the diffuse and
            // ambient light at zero.
            EXPECT_EQ(c.red[k], 1.0f);
        }
    }
    // The ring holds a tenth of the disc, about 320 of its 3200 pixels.
    EXPECT_GT(rim, 10);
}

TEST(MaterialPreviewAnalytic, TotalInternalReflectionAddsNoTransmittedLight) {
    PreviewMaterial m;
    m.capture();
    m.material.setDiffuse(0x00FFFFFFu);
    m.material.setOpacity(0.0f);
    m.material.setRefraction(0.5); // the ratio n: total reflection where sin > n
    m.material.setPreviewBackground(1);
    QxImageBuffer image(80, 80);
    renderMaterialPreview(m.material, image);
    const PreviewCapture& c = previewCapture();
    int dark = 0;
    for (std::size_t k = 0; k < c.mark.size(); ++k) {
        if (c.mark[k] != 0) {
            continue;
        }
        // Past the critical angle the refraction formula takes the root of a negative number, so a
        // missing branch would show up as NaN. That would fail neither comparison in a telling
        // way, hence the check of its own.
        ASSERT_FALSE(std::isnan(c.red[k]));
        const double sine2 = 1.0 - c.normalZ[k] * c.normalZ[k];
        // Total reflection starts at sin^2 = n^2 = 0.25. Pixels from 0.24 to 0.26 are left out,
        // since rounding decides their side.
        if (sine2 > 0.26) {
            ++dark;
            EXPECT_EQ(c.red[k], 0.0f);
        } else if (sine2 < 0.24) {
            // A ray that passes brings the white background, times the white diffuse colour:
            // exactly 1.
            EXPECT_EQ(c.red[k], 1.0f);
        }
    }
    EXPECT_GT(dark, 100);
}

TEST(MaterialPreviewAnalytic, HolesShowTheCheckerAndNoMaterial) {
    PreviewMaterial m;
    m.material.setDiffuse(0x00FFFFFFu);
    m.material.setAmbient(0x00FFFFFFu);
    // Added before the capture effect. The hole is cut while the sphere is shaded, and the capture
    // sees the finished planes.
    m.add().getCrossMaterial = toPluginEntryPoint(&previewCutRightHalf);
    m.capture();
    QxImageBuffer image(64, 48);
    renderMaterialPreview(m.material, image, 3);
    const PreviewCapture& c = previewCapture();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            double px = 0.0, py = 0.0;
            previewPlace(x, y, 64, 48, px, py);
            // The radius 0.4 x 48 = 19.2, squared on the right-hand side. The sphere covers this
            // disc, and the hole is its half with positive x.
            const bool onSphere = px * px + py * py <= 0.4 * 48 * 0.4 * 48;
            const bool inHole = onSphere && px > 0.0;
            // A hole is marked -1 like the backdrop, so image effects do not take it for the
            // material.
            EXPECT_EQ(c.mark[c.at(x, y)], onSphere && !inHole ? 0 : -1) << x << ", " << y;
            if (inHole) {
                const int grey = previewExpectedGrey(px, py, 1.0 + 48 / 8.0);
                EXPECT_EQ(previewPixel(image, x, y)[1], grey) << x << ", " << y;
            }
        }
    }
}

// Jobs per processor count and the calls every effect sees.
struct PreviewCallCase {
    int processors;
    int width;
    // One more than the number of jobs: the first scan of the effects calls init once, and then
    // every job does. The clean-ups match the jobs alone.
    int inits;
    int cleanUps;
};

class MaterialPreviewCalls : public testing::TestWithParam<PreviewCallCase> {};

TEST_P(MaterialPreviewCalls, EachJobInitsAndCleansUp) {
    const PreviewCallCase& c = GetParam();
    PreviewMaterial m;
    // The entry does nothing, but its presence is what splits the picture into column jobs; an
    // effect with only init and clean-up is drawn in one job.
    m.add().getCrossMaterial = toPluginEntryPoint(&previewKeepSurface);
    QxImageBuffer image(c.width, 8);
    renderMaterialPreview(m.material, image, c.processors);
    EXPECT_EQ(previewInits.load(), c.inits);
    EXPECT_EQ(previewCleanUps.load(), c.cleanUps);
}

INSTANTIATE_TEST_SUITE_P(Processors, MaterialPreviewCalls,
                         testing::Values(PreviewCallCase{1, 16, 2, 1}, PreviewCallCase{3, 16, 4, 3},
                                         // More processors than columns: empty jobs too.
                                         PreviewCallCase{4, 2, 5, 4}));

// The threads the column jobs' init calls ran on.
std::mutex previewInitThreadLock;
// Distinct thread ids, so its size is the number of threads that ran an init. Inits may overlap,
// hence the lock around each insertion.
std::set<std::thread::id> previewInitThreads;
void previewRecordInitThread(void*, std::int32_t) {
    ++previewInits;
    const std::lock_guard<std::mutex> hold(previewInitThreadLock);
    previewInitThreads.insert(std::this_thread::get_id());
}

struct PreviewThreadCase {
    int side;
    int processors;
    // Distinct threads expected to call init, the caller's own included.
    std::size_t threads;
};

TEST(MaterialPreviewThreads, SmallPicturesKeepEveryJobOnTheCallersThreadWithTheSameImage) {
    // The editor's 58 x 58 is too little work to start threads for; a large
    // picture uses one thread per processor. Either way each job inits once
    // and the picture equals the one-job picture.
    for (const PreviewThreadCase& c : {PreviewThreadCase{58, 8, 1}, PreviewThreadCase{256, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << c.side << " x " << c.side << ", " << c.processors);
        PreviewMaterial m;
        m.material.setDiffuse(0x0030A0E0u);
        m.material.setSpecular(0x00FFFFFFu);
        QxFunctionalMaterial& b = m.add();
        // Replaces the counting init that `add` installed, so this entry has to raise the counter
        // itself.
        b.init = reinterpret_cast<QxPluginEntryPoint>(&previewRecordInitThread);
        b.getCrossMaterial = toPluginEntryPoint(&previewKeepSurface);
        QxImageBuffer alone(c.side, c.side);
        renderMaterialPreview(m.material, alone, 1);
        QxImageBuffer shared(c.side, c.side);
        // Forgets the one-job render, so that the count and the thread set describe the shared one
        // alone.
        previewInits = 0;
        previewInitThreads.clear();
        renderMaterialPreview(m.material, shared, c.processors);
        EXPECT_EQ(previewInits.load(), c.processors + 1);
        EXPECT_EQ(previewInitThreads.size(), c.threads);
        // The caller's thread must be among them, so the large picture's four threads are the
        // caller's and three more.
        EXPECT_EQ(previewInitThreads.count(std::this_thread::get_id()), 1u);
        // Whole rows by their stride are compared, so the pictures have to agree byte for byte and
        // not merely within a tolerance.
        const std::size_t bytes = static_cast<std::size_t>(alone.stride()) * c.side;
        EXPECT_TRUE(std::equal(alone.pixels(), alone.pixels() + bytes, shared.pixels()));
    }
}

TEST(MaterialPreviewEffects, PlainEffectsDrawOnTheCallersThreadWithOneJob) {
    PreviewMaterial m;
    m.add(); // init and clean-up only
    QxImageBuffer image(16, 8);
    renderMaterialPreview(m.material, image, 4);
    // Four processors were offered, yet there is one init for the scan and one for a single job:
    // without a cross-material entry the picture is not divided.
    EXPECT_EQ(previewInits.load(), 2);
    EXPECT_EQ(previewCleanUps.load(), 1);
}

TEST(MaterialPreviewEffects, PluginsReadTheSpotAndThePreviewLight) {
    PreviewMaterial m;
    m.material.setOpacity(0.5f);
    QxFunctionalMaterial& b = m.add();
    b.getCrossMaterial = toPluginEntryPoint(&previewReadSpot);
    b.getVolumeEffect = toPluginEntryPoint(&previewReadLight);
    // Starting values that the entries cannot produce here: if a plug-in call never happens, the
    // checks below fail instead of passing on a left-over result.
    previewSeenSpot = 0.0;
    previewLightDuringVolume = -1;
    QxImageBuffer image(100, 100);
    renderMaterialPreview(m.material, image, 2);
    // Preview size 10 over a radius of 40 pixels, wherever the plug-in asks.
    EXPECT_DOUBLE_EQ(previewSeenSpot.load(), 0.25);
    EXPECT_EQ(previewLightDuringVolume.load(), 1);
    // The mode is on only while the preview runs; left on, it would leak into whatever is rendered
    // next.
    EXPECT_FALSE(isPreviewLightMode());
}

TEST(MaterialPreviewEffects, ImageEffectsRewriteThePixelsFromThePlanes) {
    PreviewMaterial m;
    m.capture();
    // Replaces the copying entry that `capture` installed, so the shared capture is not refreshed
    // by this test. The unary plus turns the lambda into a plain function pointer.
    m.material.getEffect(0)->getImageEffect =
        toPluginEntryPoint(+[](QxImageEffectRecord* r) {
            for (int i = 0; i < r->width * r->height; ++i) {
                r->red[i] = 0.5f;
                r->green[i] = std::numeric_limits<float>::quiet_NaN();
                r->blue[i] = -3.0f;
            }
        });
    QxImageBuffer image(20, 10);
    renderMaterialPreview(m.material, image);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{10, 5}, std::pair{19, 9}}) {
        // 0.5 x 255 = 127.5 truncates to 127, and NaN and negative values become 0. The points
        // cover two corners and the centre, so backdrop and sphere are both rewritten.
        EXPECT_EQ(previewPixel(image, x, y), (std::array<int, 3>{127, 0, 0}));
    }
}

TEST(MaterialPreviewBytes, ChannelsBecomeTruncatedClampedBytes) {
    // Truncation shows at 0.999 x 255 = 254.7, which gives 254, and at 0.004 x 255 = 1.02, which
    // gives 1. NaN needs its own case because converting it to an integer is undefined.
    const std::pair<double, int> cases[] = {{1.0, 255},  {0.999, 254}, {0.5, 127},
                                            {-0.2, 0},   {2.0, 255},   {0.004, 1},
                                            {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(previewByte(value), expected) << value;
    }
}

TEST(MaterialPreviewGolden, PlainMaterialMatchesTheGoldenPicture) {
    PreviewMaterial m;
    m.material.setDiffuse(0x0030A0E0u);
    m.material.setAmbient(0x00203040u);
    m.material.setSpecular(0x00FFFFFFu);
    m.material.setShininess(20.0f);
    m.material.setReflection(0.3);
    m.material.setReflectionColor(0x0080FFFFu);
    m.material.setOpacity(0.6f);
    m.material.setRefraction(1.3);
    QxImageBuffer image(64, 48);
    renderMaterialPreview(m.material, image);
    std::vector<std::uint8_t> picture;
    // Row 0 of the image is at the bottom while a PPM file starts with the top row, so the rows
    // are walked downwards.
    for (int y = 47; y >= 0; --y) {
        for (int x = 0; x < 64; ++x) {
            for (const int channel : previewPixel(image, x, y)) {
                picture.push_back(static_cast<std::uint8_t>(channel));
            }
        }
    }
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path() / "data" / "material_preview_plain.ppm";
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(loadGoldenPpm(golden, 64, 48, picture, expected));
    int worst = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        worst = std::max(worst, std::abs(int(picture[i]) - int(expected[i])));
    }
    // No channel may differ by more than two levels, which leaves room for rounding differences
    // but not for a shifted edge or a changed light.
    EXPECT_LE(worst, 2);
}

TEST(MaterialPreviewTraced, DisplacingEffectTracesTheIcosphere) {
    PreviewMaterial m;
    m.material.setDiffuse(0x00FFFFFFu);
    m.material.setAmbient(0x00FFFFFFu);
    // The effect claims to displace but supplies no displacement, so the traced surface is still
    // the plain sphere.
    m.add().isDisplacementEntry = reinterpret_cast<QxPluginEntryPoint>(&previewDisplaces);
    m.capture();
    QxImageBuffer image(58, 58);
    renderMaterialPreview(m.material, image, 4);
    // Once by the first scan, once by the traced path; one clean-up.
    EXPECT_EQ(previewInits.load(), 2);
    // Although four processors were offered, the effect is set up and cleaned up once for the
    // whole traced picture and not per column job.
    EXPECT_EQ(previewCleanUps.load(), 1);
    const PreviewCapture& c = previewCapture();
    ASSERT_EQ(c.width, 58);
    // Radius 10 in a picture of half-width 12.5: the centre is the sphere,
    // the corners the backdrop.
    EXPECT_EQ(c.mark[c.at(29, 29)], 0);
    EXPECT_GT(c.opacity[c.at(29, 29)], 0.99f);
    EXPECT_NEAR(c.normalZ[c.at(29, 29)], 1.0, 0.05);
    EXPECT_EQ(c.mark[c.at(0, 0)], -1);
    EXPECT_EQ(c.mark[c.at(57, 57)], -1);
    EXPECT_EQ(c.depth[c.at(0, 0)], 0.0f);
    // The sphere's edge at a radius of 10 / 12.5 x 29 pixels.
    EXPECT_EQ(c.mark[c.at(29 + 21, 29)], 0);
    // The edge lies at 10 / 12.5 x 29 = 23.2 pixels from the centre: 21 is clearly inside and 25
    // clearly outside, so the flat facets of the icosphere cannot tip the result.
    EXPECT_EQ(c.mark[c.at(29 + 25, 29)], -1);
    // A lit sphere, brighter on the light's side.
    EXPECT_GT(c.red[c.at(29 + 12, 29)], c.red[c.at(29 - 12, 29)]);
}

// Pushes every point 1.5 out along its normal.
void previewPushOut(QxDisplacementRecord* r) {
    // With unit normals the sphere of radius 10 grows to 11.5, which still fits in the half-width
    // of 12.5.
    for (int k = 0; k < 3; ++k) {
        r->position[k] += 1.5 * r->normal[k];
    }
}

TEST(MaterialPreviewTraced, DisplacedSphereMatchesTheGoldenPicture) {
    PreviewMaterial m;
    m.material.setDiffuse(0x0030A0E0u);
    m.material.setAmbient(0x00203040u);
    QxFunctionalMaterial& b = m.add();
    // Both entries are needed: this one selects the traced path, the next one moves the points.
    b.isDisplacementEntry = reinterpret_cast<QxPluginEntryPoint>(&previewDisplaces);
    b.getDisplacement = toPluginEntryPoint(&previewPushOut);
    QxImageBuffer image(64, 48);
    renderMaterialPreview(m.material, image, 2);
    std::vector<std::uint8_t> picture;
    for (int y = 47; y >= 0; --y) {
        for (int x = 0; x < 64; ++x) {
            for (const int channel : previewPixel(image, x, y)) {
                picture.push_back(static_cast<std::uint8_t>(channel));
            }
        }
    }
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path() / "data" / "material_preview_traced.ppm";
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(loadGoldenPpm(golden, 64, 48, picture, expected));
    int worst = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        worst = std::max(worst, std::abs(int(picture[i]) - int(expected[i])));
    }
    EXPECT_LE(worst, 2);
}

TEST(MaterialPreviewTraced, SceneRefinesTheSphereUpToFiveSteps) {
    PreviewMaterial m;
    m.material.setDiffuse(0x00FFFFFFu);
    // Building the preview object already refines the sphere, so the steps and primitives can be
    // read without rendering.
    const QxMaterialPreview large(m.material, 256, 256);
    EXPECT_EQ(large.getRefinementSteps(), 5);
    const QxMaterialPreview tiny(m.material, 1, 1);
    EXPECT_EQ(tiny.getRefinementSteps(), 0);
    EXPECT_GT(large.getPrimitiveCount(), tiny.getPrimitiveCount());
    EXPECT_EQ(previewInits.load(), 0); // no effects, no calls
}

TEST(MaterialPreviewTraced, BackdropShowsTheCheckerInItsMode) {
    for (const int mode : {0, 1, 2}) {
        PreviewMaterial m;
        m.material.setPreviewBackground(mode);
        // Forces the traced path, where the backdrop is part of the traced scene and not painted
        // per pixel.
        m.add().isDisplacementEntry = reinterpret_cast<QxPluginEntryPoint>(&previewDisplaces);
        QxImageBuffer image(48, 32);
        renderMaterialPreview(m.material, image, 2);
        // Top row: the backdrop. Checker squares of 1 + 32 / 8 = 5 pixels.
        std::vector<int> greens;
        for (int x = 0; x < 48; ++x) {
            greens.push_back(previewPixel(image, x, 31)[1]);
        }
        const int brightest = *std::max_element(greens.begin(), greens.end());
        const int darkest = *std::min_element(greens.begin(), greens.end());
        // The traced backdrop is lit, so its white squares need not reach 255; a clear lower bound
        // is asked for instead.
        if (mode == 0) {
            EXPECT_GT(brightest, 50) << "mode 0";
            EXPECT_EQ(darkest, 0) << "mode 0";
        } else if (mode == 1) {
            // Equal extremes mean a uniform row: the white background has no checker left in it.
            EXPECT_EQ(darkest, brightest) << "mode 1";
            EXPECT_GT(darkest, 50) << "mode 1";
        } else {
            EXPECT_EQ(brightest, 0) << "mode 2";
        }
    }
}

// Records where it was asked; hits the previewed material left of x = 1,
// another material from 1 to 2, nothing beyond.
class PreviewRecordingTracer : public QxPreviewPixelTracer {
public:
    explicit PreviewRecordingTracer(const QxMaterial* own) : previewed(own) {}
    bool tracePixel(double x, double y, QxPreviewPixelSample& sample) const override {
        {
            // Pixels may be traced from several threads. The lock covers only the record of calls;
            // the sample belongs to the caller.
            const std::lock_guard<std::mutex> lock(callLock);
            calls.emplace_back(x, y);
        }
        sample.color[0] = 0.25;
        sample.color[1] = 0.5;
        sample.color[2] = 0.75;
        sample.coverage = 0.8;
        // The depth depends on the row, so that swapped or repeated rows would show: row 0 is
        // traced at y = 0.5 and gives 3.5.
        sample.depth = 3.0 + y;
        sample.normal = Qx3DPoint(0.0, 0.6, 0.8);
        if (x < 1.0) {
            sample.material = previewed;
            return true;
        }
        if (x < 2.0) {
            sample.material = &other;
            return true;
        }
        // A miss returns with the sample already filled in, which lets the tests see that the
        // caller ignores it.
        return false;
    }
    // Mutable because tracePixel is const. The order of the entries depends on the threads, so
    // with several pixels only their number is compared.
    mutable std::vector<std::pair<double, double>> calls;
    mutable std::mutex callLock;
    const QxMaterial* previewed;
    QxMaterial other;
};

TEST(MaterialPreviewPixels, OnePixelIsOneTraceThroughItsCentre) {
    QxMaterial own;
    const PreviewRecordingTracer tracer(&own);
    QxPreviewPlanes planes(1, 1);
    tracePreviewPixels(planes, tracer, &own);
    ASSERT_EQ(tracer.calls.size(), 1u);
    EXPECT_EQ(tracer.calls[0], (std::pair<double, double>{0.5, 0.5}));
    EXPECT_EQ(planes.mark[0], 0);
}

TEST(MaterialPreviewPixels, PlanesKeepOnlyThePreviewedMaterial) {
    QxMaterial own;
    const PreviewRecordingTracer tracer(&own);
    QxPreviewPlanes planes(3, 2);
    // The column centres 0.5, 1.5 and 2.5 fall into the tracer's three branches: previewed
    // material, other material, miss.
    tracePreviewPixels(planes, tracer, &own);
    EXPECT_EQ(tracer.calls.size(), 6u);
    for (int row = 0; row < 2; ++row) {
        // Column 0: the previewed material.
        std::size_t k = planes.index(0, row);
        EXPECT_EQ(planes.red[k], 0.25f);
        EXPECT_EQ(planes.opacity[k], 0.8f);
        EXPECT_EQ(planes.depth[k], 3.5f + row);
        // With one trace per pixel there is no second surface, and the second depth repeats the
        // first.
        EXPECT_EQ(planes.secondDepth[k], 3.5f + row);
        EXPECT_EQ(planes.normalY[k], 0.6f);
        EXPECT_EQ(planes.mark[k], 0);
        EXPECT_EQ(planes.coverage[k], 0.8f);
        // Column 1: another material keeps its colour only.
        k = planes.index(1, row);
        EXPECT_EQ(planes.blue[k], 0.75f);
        EXPECT_EQ(planes.opacity[k], 0.0f);
        EXPECT_EQ(planes.depth[k], 0.0f);
        EXPECT_EQ(planes.normalZ[k], 0.0f);
        EXPECT_EQ(planes.mark[k], -1);
        EXPECT_EQ(planes.coverage[k], 0.0f);
        // Column 2: a miss stores nothing of the background.
        k = planes.index(2, row);
        // The tracer wrote 0.5 into the sample before it reported the miss, so a zero here shows
        // that the value was dropped.
        EXPECT_EQ(planes.green[k], 0.0f);
        EXPECT_EQ(planes.mark[k], -1);
    }
}

TEST(MaterialPreviewPixels, EmptySceneGivesNoMaterialAndZeroPlanes) {
    QxRenderScene scene;
    // A grey background, so that any of it leaking into the planes would be visible as a value
    // other than zero.
    scene.backgroundColor[0] = scene.backgroundColor[1] = scene.backgroundColor[2] = 0.5f;
    scene.computeBounds({});
    scene.build(renderSceneTestPlainCamera(8, 6), true);
    QxMaterial own;
    QxPreviewPlanes planes(8, 6);
    // Stale values from an earlier use: a missed pixel has to be written as zero, not merely left
    // alone.
    planes.red.assign(planes.count(), 9.0f); // overwritten
    tracePreviewPixels(planes, QxScenePixelTracer(scene), &own);
    for (std::size_t k = 0; k < planes.count(); ++k) {
        EXPECT_EQ(planes.mark[k], -1);
        for (const std::vector<float>* plane :
             {&planes.red, &planes.green, &planes.blue, &planes.opacity, &planes.depth,
              &planes.secondDepth, &planes.normalX, &planes.normalY, &planes.normalZ,
              &planes.coverage}) {
            EXPECT_EQ((*plane)[k], 0.0f);
        }
    }
}

// A cross-material entry that changes nothing but asks for scratch memory
// at every pixel, as an effect built into the program may.
void previewKeepSurfaceWithScratch(QxCrossMaterialRecord*) {
    // A heap allocation per shaded pixel puts possible refusals inside the column jobs themselves,
    // on whichever thread runs them.
    std::vector<double> scratch(4, 0.0);
    (void)scratch;
}

// Every allocation of a threaded preview refused in turn, once and from the
// point on: the preview is whole or its caller gets the refusal; a refusal
// on one of the helper threads never ends the program.
TEST(MaterialPreviewThreads, ARefusalOnAHelperThreadReachesTheCaller) {
    PreviewMaterial m;
    m.material.setDiffuse(0x0030A0E0u);
    m.add().getCrossMaterial = toPluginEntryPoint(&previewKeepSurfaceWithScratch);
    QxImageBuffer reference(256, 256);
    // Rendered without faults, as the picture that every completed run has to equal. A side of 256
    // is large enough for four processors to use four threads.
    renderMaterialPreview(m.material, reference, 4);
    const std::size_t bytes = static_cast<std::size_t>(reference.stride()) * 256;
    QxImageBuffer image(256, 256);
    const std::uint64_t total =
        fault_injection::allocationsOf([&] { renderMaterialPreview(m.material, image, 4); });
    ASSERT_GT(total, 4u);
    // The allocations run into the thousands, so a selection of refusal points is tried instead of
    // each one.
    const std::vector<std::uint64_t> points = fault_injection::sweepPoints(total, 400);
    for (const bool persistent : {false, true}) {
        for (const std::uint64_t point : points) {
            // Allocated before the fault is armed, so that a refusal can only strike the preview
            // and not the test's own image.
            QxImageBuffer faulted(256, 256);
            bool whole = false;
            {
                // The last value limits the refusals: 1 refuses a single allocation, 0 keeps
                // refusing from the point on. The inner scope disarms the fault before the checks
                // below allocate anything.
                fault_injection::AllocationFault fault({point, 0, persistent ? 0u : 1u});
                try {
                    renderMaterialPreview(m.material, faulted, 4);
                    // Reached only if the call returned. An exception that escaped on a helper
                    // thread would end the program, so arriving at the catch shows it was carried
                    // over to the caller.
                    whole = true;
                } catch (const std::bad_alloc&) {
                }
            }
            // A preview may get by despite a refusal, and must then be complete to the last byte.
            // After a bad_alloc nothing is required of the picture.
            if (whole) {
                EXPECT_TRUE(std::equal(reference.pixels(), reference.pixels() + bytes, faulted.pixels()))
                    << (persistent ? "from " : "at ") << point;
            }
        }
    }
}

} // namespace
