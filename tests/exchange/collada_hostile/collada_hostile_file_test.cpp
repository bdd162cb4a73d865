// Damaged and hostile Collada files: a fixed-seed corpus of mutations of a
// valid scene (cuts, counts and indices of -1, 0, 2^31 - 1 and 10^12,
// references to missing, own and library ids), deep nesting, instance
// cycles and fans. Every read ends with true or with the read error, never
// asks for more than the cap, and the test's own time limit catches a hang.

#include "document/QxLargeStackThread.h"
#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"
#include "tests/exchange/collada_read_test_support.h"

#include <random>
#include <thread>
#include <regex>

namespace {

// A scene using every reader: images, effects, geometry of all three group
// kinds, library nodes, cameras, lights, animations with clips and a skin.
std::string colladaHostileSeed() {
    // Corners interleave their indices by offset: with both inputs, "0 0 1 1 2 2" is three
    // corners, each a position index and a texture index. The lines group takes only this first
    // input, so its "0 2" is one segment.
    const std::string v0 = "<input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/>";
    const std::string uv1 = "<input semantic=\"TEXCOORD\" source=\"#g-uv\" offset=\"1\"/>";
    // The reference test finds its targets here by exact text, such as url="#L", so ids and
    // attribute spelling must change together with its swap list. The scene already holds one
    // instance cycle: L contains L2, which instances L again.
    return colladaTestDocument(
        "<asset><up_axis>Z_UP</up_axis></asset>"
        "<library_images><image id=\"i\"><init_from>t%20x.png</init_from></image></library_images>"
        "<library_materials><material id=\"mat\"><instance_effect url=\"#e\"/></material></library_materials>"
        "<library_effects><effect id=\"e\"><profile_COMMON><newparam sid=\"f\"><surface type=\"2D\">"
        "<init_from>i</init_from></surface></newparam><newparam sid=\"s\"><sampler2D><source>f</source>"
        "</sampler2D></newparam><technique sid=\"t\"><phong><diffuse><texture texture=\"s\"/></diffuse>"
        "<transparent opaque=\"A_ONE\"><color>1 1 1 1</color></transparent><transparency><float>0.5"
        "</float></transparency></phong></technique></profile_COMMON></effect></library_effects>"
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"2\">" + v0 + uv1 +
                                "<p>0 0 1 1 2 2 0 0 2 2 3 3</p></triangles><polylist material=\"m\" "
                                "count=\"1\">" + v0 + uv1 + "<vcount>4</vcount><p>0 0 1 1 2 2 3 3</p>"
                                "</polylist><lines material=\"m\" count=\"1\">" + v0 + "<p>0 2</p></lines>",
                            {0, 0, 1, 0, 1, 1, 0, 1}) +
        "</library_geometries>"
        "<library_nodes><node id=\"L\"><instance_geometry url=\"#g\"/><node id=\"L2\">"
        "<instance_node url=\"#L\"/></node></node></library_nodes>"
        "<library_cameras><camera id=\"c\"><optics><technique_common><perspective><yfov>40</yfov>"
        "<znear>1</znear><zfar>50</zfar></perspective></technique_common></optics></camera></library_cameras>"
        "<library_lights><light id=\"l\"><technique_common><point><color>1 1 1</color></point>"
        "</technique_common></light></library_lights>"
        "<library_animations><animation id=\"a\">" +
        colladaTestSource("a-t", "TIME", {0, 1, 2}) + colladaTestSource("a-o", "ANGLE", {0, 45, 90}) +
        "<sampler id=\"a-s\"><input semantic=\"INPUT\" source=\"#a-t\"/><input semantic=\"OUTPUT\" "
        "source=\"#a-o\"/></sampler><channel source=\"#a-s\" target=\"J/rotateZ.ANGLE\"/></animation>"
        "</library_animations><library_animation_clips><animation_clip id=\"clip\">"
        "<instance_animation url=\"#a\"/></animation_clip></library_animation_clips>"
        "<library_controllers><controller id=\"k\"><skin source=\"#g\"><source id=\"k-j\"><Name_array "
        "count=\"1\">J</Name_array><technique_common><accessor count=\"1\" stride=\"1\"><param "
        "name=\"JOINT\" type=\"name\"/></accessor></technique_common></source><source id=\"k-m\">"
        "<float_array count=\"16\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</float_array><technique_common>"
        "<accessor count=\"1\" stride=\"16\"><param type=\"float4x4\"/></accessor></technique_common>"
        "</source>" + colladaTestSource("k-w", "WEIGHT", {1}) +
        "<joints><input semantic=\"JOINT\" source=\"#k-j\"/><input semantic=\"INV_BIND_MATRIX\" "
        "source=\"#k-m\"/></joints><vertex_weights count=\"4\"><input semantic=\"WEIGHT\" source=\"#k-w\"/>"
        "<vcount>1 1 1 1</vcount><v>0 0 0 0 0 0 0 0</v></vertex_weights></skin></controller>"
        "</library_controllers>"
        "<library_visual_scenes><visual_scene id=\"s\"><node id=\"J\" type=\"JOINT\"><rotate "
        "sid=\"rotateZ\">0 0 1 0</rotate><instance_geometry url=\"#g\"><bind_material><technique_common>"
        "<instance_material symbol=\"m\" target=\"#mat\"/></technique_common></bind_material>"
        "</instance_geometry><instance_node url=\"#L\"/><instance_camera url=\"#c\"/><instance_light "
        "url=\"#l\"/><node id=\"K\"><instance_controller url=\"#k\"/></node></node></visual_scene>"
        "</library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene>");
}

// Accepts either outcome of a read, since a mutation may leave a readable file; what it checks is
// that memory stayed under the cap and that a failure was reported.
void readColladaHostile(const std::string& text, const std::string& what, bool makeBlock = false) {
    // Must come before the read, so that the count checked below belongs to this text alone.
    hostileAllocation::resetRecord();
    ColladaReadRun run;
    run.options.dae.inputMakeBlock = makeBlock;
    // The label's length picks the polygon option, so rewording a label changes which way its text
    // is read: "cut at 0" has 8 characters and turns it on, "cut at 10" has 9 and leaves it off.
    run.options.dae.inputPolygonsByTMesh = what.size() % 2 == 0;
    const bool read = run.read(text);
    // Checked before looking at the result, because a read that succeeds has to respect the cap
    // too.
    EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u) << what;
    if (!read) {
        EXPECT_TRUE(run.failedWithMessage() || run.refusedByBudget()) << what;
    }
}

} // namespace

// Guards the rest of the corpus: if the unchanged seed were refused, its mutations could be
// refused for the same reason and would exercise little of the readers.
TEST(ColladaHostileFileTest, TheSeedReads) {
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaHostileSeed())) << (run.messages.empty() ? "" : "message");
    // A read can return true and still deliver nothing, so the batch is checked as well.
    EXPECT_FALSE(run.batch.figures.empty());
}

TEST(ColladaHostileFileTest, CutsAndMutatedNumbersNeitherCrashNorOverAllocate) {
    const std::string seed = colladaHostileSeed();
    // The step grows with the position: 0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15 and so on. Early cuts
    // are tried one by one, later ones about a sixth further each time, which keeps the number of
    // reads small. The first cut gives an empty text.
    for (std::size_t cut = 0; cut < seed.size(); cut += 1 + cut / 6)
        readColladaHostile(seed.substr(0, cut), "cut at " + std::to_string(cut), cut % 2 == 1);

    // Every number of the seed is a place to put a hostile value.
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    // Digits inside names match too, as in L2, sampler2D and float4x4, so some rounds break a tag,
    // a type or an id instead of a value.
    const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    // Matches arrive in text order, so a larger index in the list means a later position; the
    // sorting of the picks below relies on that.
    for (auto it = std::sregex_iterator(seed.begin(), seed.end(), number); it != std::sregex_iterator(); ++it)
        numbers.emplace_back(static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length()));
    // The last value does not fit in 64 bits, 1e300 fits a double but not a float, and "nan" has
    // no digits at all.
    const std::vector<std::string> values{"-1", "0", "2147483647", "1000000000000", "-2147483648",
                                          "1e300", "nan", "99999999999999999999"};
    // The standard fixes this generator's output, and the plain remainders below avoid library
    // distributions, which may differ between implementations, so a round number names the same
    // mutation everywhere. An added or removed draw changes all that follow.
    std::mt19937 random(58);
    for (int round = 0; round < 400; ++round) {
        // Each round starts from the seed again, because the recorded positions and lengths fit
        // only the unchanged text.
        std::string mutated = seed;
        // From the back, so earlier positions stay valid.
        std::vector<std::size_t> picks;
        // The bound is drawn anew at every test of the loop. The first test always passes and the
        // fourth never does, so a round has one to three picks: one in 1/3 of the cases, two in
        // 4/9, three in 2/9.
        for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k)
            picks.push_back(random() % numbers.size());
        // Sorting through reverse iterators leaves the picks in descending order, which also puts
        // equal ones side by side for the removal of duplicates.
        std::sort(picks.rbegin(), picks.rend());
        // A place picked twice would be replaced the second time with the seed's length, which no
        // longer fits: "0" turned into "1000000000000" and then hit by "-1" would become
        // "-1000000000000".
        picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
        for (const std::size_t pick : picks)
            mutated.replace(numbers[pick].first, numbers[pick].second, values[random() % values.size()]);
        // By the length of the label, rounds 10 to 99 read with the polygon option on and the
        // others with it off; blocks are made in every third round.
        readColladaHostile(mutated, "round " + std::to_string(round), round % 3 == 0);
    }
}

TEST(ColladaHostileFileTest, ReferencesToMissingOwnAndLibraryIds) {
    const std::string seed = colladaHostileSeed();
    // Besides the missing geometry, several swaps close a loop: node J instances itself, L2
    // instances itself, the skin names its own controller, the material its own id, the sampler
    // its own sid and the clip itself. Others point at an element of another kind or place, such
    // as the channel that now targets library node L.
    const std::pair<std::string, std::string> swaps[] = {
        {"url=\"#g\"", "url=\"#nothing\""}, {"url=\"#L\"", "url=\"#J\""},
        {"url=\"#L\"", "url=\"#L2\""},      {"target=\"J/", "target=\"L/"},
        {"source=\"#g\"", "source=\"#k\""}, {"url=\"#e\"", "url=\"#mat\""},
        {"source=\"#g-v\"", "source=\"#g-p\""}, {"<source>f</source>", "<source>s</source>"},
        {"url=\"#a\"", "url=\"#clip\""},
    };
    for (const auto& [from, to] : swaps) {
        std::string mutated = seed;
        // Replaces every occurrence, for example both instances of L. The search resumes behind
        // the inserted text, so the loop ends even for a replacement that contains the text
        // searched for.
        for (std::size_t at = mutated.find(from); at != std::string::npos; at = mutated.find(from, at + to.size()))
            mutated.replace(at, from.size(), to);
        readColladaHostile(mutated, from + " -> " + to, false);
        // The label is the same as in the read above, so the polygon option is too, and the two
        // reads differ only in the block option.
        readColladaHostile(mutated, from + " -> " + to, true);
    }
}

TEST(ColladaHostileFileTest, DeepNestingCyclesAndFansEnd) {
    std::string deep = colladaTestDocument("<library_visual_scenes><visual_scene id=\"s\">");
    // Takes off the closing root tag so that the nodes land inside the scene. Only the length is
    // used, so the string must equal the ending that colladaTestDocument writes.
    deep.resize(deep.size() - std::string("\n</COLLADA>\n").size());
    for (int i = 0; i < 100000; ++i)
        deep += "<node>";
    // The nodes are never closed, so this text is cut short as well as too deep, and a refusal for
    // either reason is accepted.
    readColladaHostile(deep, "100000 nested nodes");

    // Nodes nested as deep as the reader allows, each a child of the last.
    std::string nested;
    for (int i = 0; i < 990; ++i)
        nested += "<node id=\"n" + std::to_string(i) + "\">";
    for (int i = 0; i < 990; ++i)
        nested += "</node>";
    readColladaHostile(colladaTestDocument("<library_visual_scenes><visual_scene id=\"s\">" + nested +
                                           "</visual_scene></library_visual_scenes>"),
                       "990 nested nodes");

    // A fan: one node instancing a library node 3 × 10^4 times, which
    // instances itself and its neighbour.
    std::string fan = "<node id=\"top\">";
    for (int i = 0; i < 30000; ++i)
        fan += "<instance_node url=\"#A\"/>";
    fan += "</node>";
    // A reaches itself both directly and by way of B, so a check that compares a node only with
    // its immediate parent would not end the expansion.
    const std::string library = "<library_nodes><node id=\"A\"><instance_node url=\"#A\"/>"
                                "<instance_node url=\"#B\"/></node><node id=\"B\"><instance_node "
                                "url=\"#A\"/></node></library_nodes>";
    const std::string document = colladaTestDocument(library + "<library_visual_scenes><visual_scene "
                                                               "id=\"s\">" + fan +
                                                     "</visual_scene></library_visual_scenes>");
    readColladaHostile(document, "a fan of instances", false);
    // The longer label has 25 characters against 18, so this read differs from the one above in
    // the polygon option as well as in the blocks.
    readColladaHostile(document, "a fan of instances, parts", true);
}

namespace {

// A scene of `depth` nodes, each a child of the last, read on a thread of a
// quarter of the loader's stack (its figure has room); the file nests
// depth + 3 levels.
bool colladaHostileReadChainOnThread(int depth, std::size_t& groups, bool& failedWithMessage) {
    std::string nested;
    for (int i = 0; i < depth; ++i)
        nested += "<node id=\"c" + std::to_string(i) + "\">";
    for (int i = 0; i < depth; ++i)
        nested += "</node>";
    const std::string text = colladaTestDocument("<library_visual_scenes><visual_scene id=\"s\">" + nested +
                                                 "</visual_scene></library_visual_scenes>");
    bool read = false;
    // The lambda writes to this function's locals and to the caller's variables by reference, so
    // none of them may be read or go out of scope before the join.
    QxLargeStackThread loader(QxLargeStackThread::loaderStackBytes / 4, [&] {
        // Created inside the thread, so that releasing what was read from a deep chain also has to
        // fit in the small stack.
        ColladaReadRun run;
        read = run.read(text);
        groups = run.batch.groups.size();
        failedWithMessage = run.failedWithMessage();
    });
    loader.join();
    return read;
}

} // namespace

TEST(ColladaHostileFileTest, NestingUpToTheLimitReadsAndDeeperFilesFailOnALoaderThread) {
    const int limit = static_cast<int>(colladaMaxElementDepth);
    // The root, the library and the visual scene take three levels, so limit - 3 nodes reach the
    // limit exactly and limit - 2 exceed it by one. The million nodes show that a far deeper file
    // is refused without using up the stack.
    struct {
        int nodes;
        bool reads;
    } const cases[] = {{1000, true}, {limit - 3, true}, {limit - 2, false}, {1000000, false}};
    for (const auto& c : cases) {
        std::size_t groups = 0;
        bool failedWithMessage = false;
        // This call also fills groups and failedWithMessage, so the checks below have to come
        // after it.
        EXPECT_EQ(colladaHostileReadChainOnThread(c.nodes, groups, failedWithMessage), c.reads) << c.nodes;
        if (c.reads) {
            // One group for each node shows that no level of the chain was dropped or merged.
            EXPECT_EQ(groups, static_cast<std::size_t>(c.nodes));
        } else {
            // Stricter than the helper above: a refusal by budget alone does not count here, and
            // no part of the chain may remain in the batch.
            EXPECT_TRUE(failedWithMessage) << c.nodes;
            EXPECT_EQ(groups, 0u);
        }
    }
}
