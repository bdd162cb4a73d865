// Damaged and hostile OBJ files with their MTL library: from a valid pair,
// every number set to 0, -1, the int limits and values beyond them, the
// files cut short at many points, bytes flipped at random (fixed seed) and
// lines of 10^6 characters. Every variant reads without a crash, leaves a
// consistent batch and makes no allocation above a cap.

#include "tests/document/largest_allocation.h"
#include "tests/exchange/obj_test_support.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Far above what the reader needs for these files (a line of 10^6
// characters takes a few MiB), far below what a number taken from the file
// could make it ask for.
constexpr std::size_t kObjAllocationCap = std::size_t{16} << 20;

const std::string kHostileObj =
    "# valid start\n"
    "mtllib lib.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 0.5 1\nv 2 2 2\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\nvn 0 1 0\n"
    "g base\nusemtl Wood\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
    "g roof\nusemtl Red\nf 1/1 2/2 5/3\nf -5//2 -3//2 -2//2\nusemtl Wood\nf 3 4 5\n"
    "g\nf 2 3 5 6 1\n";

const std::string kHostileMtl = "newmtl Wood\nKa 0.2 0.2 0.2\nKd 0.8 0.6 0.4\nKs 1 1 1\nNs 20\n"
                                "d 1\nmap_Kd wood.png\nmap_Bump wood.png\n"
                                "newmtl Red\nKd 1 0 0\nTr 0.5\nmap_D missing.png\n";

class ObjHostileRun {
public:
    ObjHostileRun() {
        // The test build runs under the address sanitizer, which can watch.
        EXPECT_TRUE(LargestAllocationProbe::available());
        writeObjTestPng(run_.folder.file("wood.png"));
    }

    // Reads the pair; checks the batch and the heap's growth.
    void check(const std::string& obj, const std::string& mtl, const std::string& what) {
        run_.write("scene.obj", obj);
        run_.write("lib.mtl", mtl);
        ++variants;
        const int options = variants % 3;
        run_.options.obj.inputTopYtoZ = options == 1;
        run_.options.obj.inputPolygonsByTMesh = options == 2;
        bool ok = false;
        std::size_t largest = 0;
        {
            LargestAllocationProbe probe;
            ok = run_.read("scene.obj");
            largest = probe.largest();
        }
        EXPECT_LE(largest, kObjAllocationCap) << what;
        // Only the stop request or a failed open make a read fail: neither
        // happens here.
        EXPECT_TRUE(ok) << what;
        EXPECT_TRUE(run_.messages.empty()) << what;
        for (const auto& figure : run_.batch.figures) {
            if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure.get())) {
                EXPECT_GT(surface->controlMesh()->faceCount, 0) << what;
            } else if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure.get())) {
                EXPECT_GE(mesh->getTriangleCount(), 0) << what;
            } else {
                ADD_FAILURE() << what << ": a figure of another kind";
            }
            if (QxGroupNode* group = figure->getGroup()) {
                EXPECT_TRUE(group->isMember(figure.get())) << what;
            }
        }
    }

    int variants = 0;

private:
    ObjReadRun run_;
};

// The places of every number in a text: [start, end) of runs of characters
// that can belong to one ("-", ".", digits).
std::vector<std::pair<std::size_t, std::size_t>> objNumberRuns(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    const auto numeric = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    for (std::size_t i = 0; i < text.size();) {
        if (!numeric(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && numeric(text[i]))
            ++i;
        runs.emplace_back(start, i);
    }
    return runs;
}

const char* const kObjHostileNumbers[] = {
    "0", "-1", "2147483647", "-2147483648", "2147483648", "-2147483649",
    "99999999999999999999", "1e39", "-1e39", "1e-50", "nan", "inf", "0x7fffffff", "",
};

TEST(ObjHostileFiles, NumbersSetToLimitsReadCleanly) {
    ObjHostileRun hostile;
    hostile.check(kHostileObj, kHostileMtl, "valid");
    for (const bool inLibrary : {false, true}) {
        const std::string& source = inLibrary ? kHostileMtl : kHostileObj;
        for (const auto& [start, end] : objNumberRuns(source))
            for (const char* number : kObjHostileNumbers) {
                std::string text = source;
                text.replace(start, end - start, number);
                hostile.check(inLibrary ? kHostileObj : text, inLibrary ? text : kHostileMtl,
                              std::string(inLibrary ? "mtl" : "obj") + " number at " +
                                  std::to_string(start) + " = " + number);
            }
    }
}

TEST(ObjHostileFiles, TruncatedFilesReadCleanly) {
    ObjHostileRun hostile;
    for (std::size_t cut = 0; cut <= kHostileObj.size(); ++cut)
        hostile.check(kHostileObj.substr(0, cut), kHostileMtl, "obj cut at " + std::to_string(cut));
    for (std::size_t cut = 0; cut <= kHostileMtl.size(); ++cut)
        hostile.check(kHostileObj, kHostileMtl.substr(0, cut), "mtl cut at " + std::to_string(cut));
}

TEST(ObjHostileFiles, FlippedBytesReadCleanly) {
    ObjHostileRun hostile;
    std::mt19937 random(60);
    for (int i = 0; i < 400; ++i) {
        std::string obj = kHostileObj;
        std::string mtl = kHostileMtl;
        std::string& target = i % 4 == 3 ? mtl : obj;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < flips; ++k)
            target[random() % target.size()] ^= static_cast<char>(1 + random() % 255);
        hostile.check(obj, mtl, "flip " + std::to_string(i));
    }
}

TEST(ObjHostileFiles, LinesOfAMillionCharactersReadCleanly) {
    const std::size_t n = 1000000;
    std::string corners = "f";
    while (corners.size() < n)
        corners += " 1/1/1 2/2/2 3/3/3";
    std::string slashes = "f 1";
    slashes += std::string(n, '/');
    const std::vector<std::string> objLines = {
        "#" + std::string(n, 'x'),
        "v " + std::string(n, '7'),
        "v 1 2 " + std::string(n, '9'),
        "g " + std::string(n, 'a'),
        "usemtl " + std::string(n, 'W'),
        "mtllib " + std::string(n, 'l'),
        std::string(n, ' '),
        std::string(n, '\r'),
        corners,
        slashes + " 2 3",
        "f " + std::string(n, '-') + "1 2 3",
        "g " + std::string(n / 2, '\xe7') + std::string(n / 2, '\x8c'),
    };
    ObjHostileRun hostile;
    for (std::size_t i = 0; i < objLines.size(); ++i) {
        // The line first, in the middle and last without a line end.
        const std::string& line = objLines[i];
        const std::size_t middle = kHostileObj.find("g roof");
        hostile.check(line + "\n" + kHostileObj, kHostileMtl, "obj line first " + std::to_string(i));
        hostile.check(kHostileObj.substr(0, middle) + line + "\n" + kHostileObj.substr(middle),
                      kHostileMtl, "obj line in the middle " + std::to_string(i));
        hostile.check(kHostileObj + line, kHostileMtl, "obj line last " + std::to_string(i));
    }
    const std::vector<std::string> mtlLines = {
        "newmtl " + std::string(n, 'm'),
        "map_Kd " + std::string(n, 'p'),
        "map_Kd" + std::string(n / 2, ' ') + std::string(n / 2, '/'),
        "Kd " + std::string(n, '1'),
    };
    for (std::size_t i = 0; i < mtlLines.size(); ++i)
        hostile.check(kHostileObj, mtlLines[i] + "\n" + kHostileMtl,
                      "mtl line " + std::to_string(i));
}

} // namespace
