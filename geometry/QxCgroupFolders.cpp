/*
 * Turns two /proc texts into lists of folders to read limits from. layoutUnder parses mountinfo
 * into up to three mounts, looks up the process's group for each in the membership text, and joins
 * mount point and group into a chain of folders ending at the mount point. The parsers cut string
 * views off the front of a text and copy what must outlive it. Missing mounts or groups raise no
 * error: they leave a hierarchy empty, or bring in the usual mount points when no mount was
 * recognised.
 */
#include "geometry/QxCgroupFolders.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace QxCgroupFolders {
namespace {

// The next whitespace-separated field of `line`, taken off its front.
std::string_view nextField(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    return field;
}

// mountinfo writes a space, tab, new line and backslash in a path as \040 …
std::string unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte, as \377 is 255; a backslash
        // without three such digits is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Compares whole names between commas, so "cpu" is found in "cpu,cpuacct" but not in "cpuset".
bool listHas(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == name)
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

struct Mount {
    std::string root;  // the folder of the hierarchy shown at the mount point
    std::string point; // where it is mounted
    bool found = false;
};

struct Mounts {
    Mount v2;
    Mount memory;
    Mount cpu;
};

Mounts mountsIn(std::string_view mountinfo) {
    Mounts mounts;
    while (!mountinfo.empty()) {
        const std::size_t end = mountinfo.find('\n');
        std::string_view line = mountinfo.substr(0, end);
        mountinfo = end == std::string_view::npos ? std::string_view{} : mountinfo.substr(end + 1);
        // id parent major:minor root point options [optional fields] - type source super-options
        const std::size_t dash = line.find(" - ");
        if (dash == std::string_view::npos)
            continue;
        // The number of optional fields varies, so type and options are counted from the dash,
        // root and point from the line's start.
        std::string_view tail = line.substr(dash + 3);
        const std::string_view type = nextField(tail);
        nextField(tail); // source
        const std::string_view superOptions = nextField(tail);
        std::string_view head = line.substr(0, dash);
        nextField(head);
        nextField(head);
        nextField(head);
        const std::string_view root = nextField(head);
        const std::string_view point = nextField(head);
        if (point.empty())
            continue;
        Mount* target = nullptr;
        if (type == "cgroup2")
            target = &mounts.v2;
        else if (type == "cgroup" && listHas(superOptions, "memory"))
            target = &mounts.memory;
        else if (type == "cgroup" && listHas(superOptions, "cpu"))
            target = &mounts.cpu;
        // The first mount of a kind wins; later ones are ignored.
        if (target != nullptr && !target->found)
            *target = {unescaped(root), unescaped(point), true};
    }
    return mounts;
}

// The group named for `controller` in a /proc/self/cgroup text ("" for the
// v2 line); false when there is no such line.
bool groupOf(std::string_view membership, std::string_view controller, std::string& group) {
    while (!membership.empty()) {
        const std::size_t end = membership.find('\n');
        const std::string_view line = membership.substr(0, end);
        membership = end == std::string_view::npos ? std::string_view{} : membership.substr(end + 1);
        // Only the first two colons split the line, so the path may hold more.
        // "4:memory:/docker/ab12" gives the controllers "memory" and the group "/docker/ab12".
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        // The v2 line has number 0 and no controllers; a v1 line may list several.
        const bool matches = controller.empty() ? line.substr(0, first) == "0" && controllers.empty()
                                                : listHas(controllers, controller);
        if (matches) {
            group = std::string(line.substr(second + 1));
            return true;
        }
    }
    return false;
}

// The folders of `group` under `mount`, the group's own first, up to the
// mount point.
Hierarchy hierarchyOf(const std::string& root, const Mount& mount, std::string group) {
    Hierarchy hierarchy;
    // The part of the group's path below the mount's root; a group outside
    // it (a namespace that shows "/" while the mount shows a subtree) is the
    // mount point itself.
    std::string below;
    // With mount root "/docker", the group "/docker/ab12" leaves "/ab12", while "/docker2" fails
    // the test for a slash and leaves nothing.
    if (mount.root == "/" || mount.root.empty())
        below = group;
    else if (group.compare(0, mount.root.size(), mount.root) == 0 &&
             (group.size() == mount.root.size() || group[mount.root.size()] == '/'))
        below = group.substr(mount.root.size());
    // The top group "/" becomes empty here, so the mount point is not listed a second time with a
    // slash.
    while (!below.empty() && below.back() == '/')
        below.pop_back();
    for (;;) {
        hierarchy.folders.push_back(root + mount.point + below);
        if (below.empty())
            break;
        // Cuts the last component: "/a/b" gives "/a", then an empty text, whose folder is the
        // mount point. A non-empty path must start with a slash for rfind to find one.
        below.resize(below.rfind('/'));
    }
    return hierarchy;
}

} // namespace

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        return {};
    std::ostringstream text;
    // Reads until the stream ends and asks for no size, since /proc files report a size of 0.
    text << file.rdbuf();
    return text.str();
}

// A text such as "max" gives false and leaves value alone, but "12x" gives false with 12 already
// stored, so use value only after true.
bool numberIn(std::string_view text, long long& value) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && next == text.data() + text.size();
}

unsigned long long statValue(std::string_view stat, std::string_view key) {
    while (!stat.empty()) {
        const std::size_t end = stat.find('\n');
        const std::string_view line = stat.substr(0, end);
        stat = end == std::string_view::npos ? std::string_view{} : stat.substr(end + 1);
        // The space after the key keeps "file" from matching "file_mapped 4096"; the length test
        // comes first so that the character exists.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ' ') {
            const std::string_view number = line.substr(key.size() + 1);
            unsigned long long value = 0;
            const auto [next, error] = std::from_chars(number.data(), number.data() + number.size(), value);
            return error == std::errc() && next == number.data() + number.size() ? value : 0;
        }
    }
    return 0;
}

Layout layoutUnder(const std::string& root) {
    const std::string membership = fileText(root + "/proc/self/cgroup");
    Mounts mounts = mountsIn(fileText(root + "/proc/self/mountinfo"));
    // The usual places are assumed only when none of the three was found; one recognised mount is
    // enough to leave the others unset.
    if (!mounts.v2.found && !mounts.memory.found && !mounts.cpu.found) {
        mounts.v2 = {"/", "/sys/fs/cgroup", true};
        mounts.memory = {"/", "/sys/fs/cgroup/memory", true};
        mounts.cpu = {"/", "/sys/fs/cgroup/cpu", true};
    }
    Layout layout;
    std::string group;
    // Without a matching membership line the hierarchy stays empty, even for an assumed mount.
    if (mounts.v2.found && groupOf(membership, "", group))
        layout.v2 = hierarchyOf(root, mounts.v2, group);
    if (mounts.memory.found && groupOf(membership, "memory", group))
        layout.v1Memory = hierarchyOf(root, mounts.memory, group);
    if (mounts.cpu.found && groupOf(membership, "cpu", group))
        layout.v1Cpu = hierarchyOf(root, mounts.cpu, group);
    return layout;
}

} // namespace QxCgroupFolders
