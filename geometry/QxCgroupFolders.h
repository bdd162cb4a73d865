#pragma once
// Where the kernel keeps the limits of the process's control groups. Linux
// has two layouts, often side by side: cgroup v1 mounts one hierarchy per
// controller (memory, cpu, ...) and names the process's group in each on its
// own line of /proc/self/cgroup ("4:memory:/docker/ab12"); cgroup v2 mounts one
// hierarchy for all ("0::/user.slice/app.scope"). A hybrid system (systemd's
// default for years, many container hosts) mounts both: v1 controllers where
// the limits are, an empty v2 tree beside them. The mount points come from
// /proc/self/mountinfo, not from a guess at /sys/fs/cgroup: containers and
// distributions put them elsewhere, and a container's mount may show only
// its own group as the root of the tree.
//
// Every path is read under `root` ("" for the machine's own file system), so
// that tests can lay out a made-up machine in a temporary folder.
#include <string>
#include <string_view>
#include <vector>

namespace QxCgroupFolders {

// The folders of the process's group in one hierarchy, its own first, then
// each ancestor up to the top of the mount (so the tightest limit of any of
// them is found by reading all). Each already has `root` in front.
struct Hierarchy {
    std::vector<std::string> folders;
};

struct Layout {
    Hierarchy v2;       // the unified tree (empty when not mounted)
    Hierarchy v1Memory; // the v1 memory controller's tree
    Hierarchy v1Cpu;    // the v1 cpu controller's tree
};

// The process's groups as /proc/self/cgroup and /proc/self/mountinfo under
// `root` say. Without a readable mountinfo the usual mount points are taken
// (/sys/fs/cgroup for v2, /sys/fs/cgroup/memory and /sys/fs/cgroup/cpu for v1).
Layout layoutUnder(const std::string& root);

// The text of a file (empty when it cannot be read).
std::string fileText(const std::string& path);

// A number alone in a file's text (trailing blanks and new lines allowed);
// false for anything else.
bool numberIn(std::string_view text, long long& value);

// The value of the line "<key> <number>" of a memory.stat text; 0 when absent.
unsigned long long statValue(std::string_view stat, std::string_view key);

} // namespace QxCgroupFolders
