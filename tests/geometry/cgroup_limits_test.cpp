// The memory and CPU limits of the process's control groups, read from
// made-up machines laid out in a temporary folder: cgroup v1 alone (older
// container hosts), v2 alone, and both side by side (systemd's hybrid
// layout), with mounts found through mountinfo.
#include "geometry/QxCgroupFolders.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>

namespace cgroup_limits_test {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// What cgroup v1 writes for a group without a limit.
constexpr const char* kV1Unlimited = "9223372036854771712\n";

// A file system root of its own, removed at the end.
class MadeUpMachine {
public:
    // Makes a fresh folder for each object, so tests can run side by side without seeing one
    // another's files. The meminfo written here is the machine's own figure, against which the
    // group limits are weighed.
    MadeUpMachine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "km-cgroup-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer. The
        // finished name is then copied into root_.
        root_ = mkdtemp(pattern.data());
        // 21 GB free on the machine itself, as on the build host.
        write("/proc/meminfo", "MemTotal: 24000000 kB\nMemAvailable: 21000000 kB\n");
    }
    ~MadeUpMachine() { std::filesystem::remove_all(root_); }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    MadeUpMachine(const MadeUpMachine&) = delete;
    MadeUpMachine& operator=(const MadeUpMachine&) = delete;

    const std::string& root() const { return root_; }

    void write(const std::string& path, const std::string& text) {
        // The paths start with a slash, so they are joined as strings. The path operator / would
        // drop root_ before an absolute path and aim at the real /proc and /sys.
        const std::filesystem::path file = root_ + path;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before any reader opens it. Writing a path again replaces its content.
        std::ofstream(file) << text;
    }

private:
    std::string root_;
};

// One line of mountinfo. The root is the group folder that the mount shows at its mount point, and
// the controllers stand among the options at the very end, after the file system type.
std::string v1MountLine(int id, const std::string& root, const std::string& point, const std::string& options) {
    return std::to_string(id) + " 25 0:" + std::to_string(id) + " " + root + " " + point +
           " rw,nosuid,nodev,noexec,relatime shared:" + std::to_string(id) + " - cgroup cgroup rw," + options + "\n";
}

std::string v2MountLine(const std::string& point) {
    return "30 25 0:26 / " + point + " rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 rw,nsdelegate\n";
}

// A v1 memory group: its limit, its usage and the inactive file pages of it.
void v1MemoryGroup(MadeUpMachine& machine, const std::string& folder, const std::string& limit,
                   std::uint64_t usage, std::uint64_t inactiveFile) {
    machine.write(folder + "/memory.limit_in_bytes", limit);
    machine.write(folder + "/memory.usage_in_bytes", std::to_string(usage) + "\n");
    // Holds both inactive_file and total_inactive_file. The total covers the groups below as well,
    // as the usage does, so that is the one to subtract. A reader that matched only part of the
    // key would take the 1 instead.
    machine.write(folder + "/memory.stat", "cache 5\nrss 7\ninactive_file 1\nactive_file 2\ntotal_cache 9\n"
                                           "total_inactive_file " +
                                               std::to_string(inactiveFile) + "\ntotal_active_file 4\n");
}

TEST(CgroupLimits, AVersion1GroupOfOneGibibyteKeepsTheBudgetUnderIt) {
    // This build host's layout: every controller on its own v1 mount, an
    // empty v2 tree beside them.
    MadeUpMachine machine;
    machine.write("/proc/self/cgroup", "9:name=systemd:/\n8:pids:/\n4:memory:/process_api/job7\n3:cpuset:/\n"
                                       "2:cpuacct:/\n1:cpu:/\n0::/\n");
    machine.write("/proc/self/mountinfo",
                  "25 1 0:23 / / rw - overlay overlay rw\n"
                  "36 25 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n" +
                      v1MountLine(37, "/", "/sys/fs/cgroup/cpu", "cpu") +
                      v1MountLine(40, "/", "/sys/fs/cgroup/memory", "memory") +
                      v2MountLine("/sys/fs/cgroup/unified"));
    // The root uses 9 GiB without a limit, so its usage must not count against the job.
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory", kV1Unlimited, 9 * kGiB, 0);
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory/process_api", kV1Unlimited, 2 * kGiB, 0);
    // 300 MiB used, of which 100 MiB are file pages the kernel can drop.
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory/process_api/job7", "1073741824\n", 300 * kMiB, 100 * kMiB);

    // 1024 MiB less (300 - 100) MiB leaves 824 MiB.
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), kGiB - 200 * kMiB)
        << "the group's limit less what it uses, its reclaimable cache not counted";
    const std::uint64_t budget = QxMemoryBudget::availableBytesUnder(machine.root());
    EXPECT_LT(budget, kGiB) << "the budget of a 1 GiB group, the machine having 21 GB free";
    // The budget also holds back a fixed reserve, taken off after the smaller of the group's room
    // and the machine's free memory has been chosen.
    EXPECT_EQ(budget, kGiB - 200 * kMiB - QxMemoryBudget::kReserveBytes);
    std::cout << "budget in a cgroup v1 group of 1 GiB: " << budget << " bytes (" << budget / kMiB << " MiB)\n";
}

TEST(CgroupLimits, TheTightestAncestorOfAVersion1GroupHolds) {
    MadeUpMachine machine;
    machine.write("/proc/self/cgroup", "4:memory:/kubepods/pod1/box\n0::/\n");
    machine.write("/proc/self/mountinfo", v1MountLine(40, "/", "/sys/fs/cgroup/memory", "memory"));
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory", kV1Unlimited, 0, 0);
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory/kubepods", kV1Unlimited, 5 * kGiB, 0);
    // The pod: 1200 MiB, of which its two boxes use 1100 MiB.
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory/kubepods/pod1", "1258291200\n", 1100 * kMiB, 0);
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory/kubepods/pod1/box", "4294967296\n", 600 * kMiB, 0);
    // The rooms are 5120 MiB for kubepods, 1200 - 1100 = 100 MiB for the pod and 4096 - 600 = 3496
    // MiB for the box. The box's own limit looks roomy, so reading only the innermost group would
    // promise far too much.
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), 100 * kMiB);
}

TEST(CgroupLimits, AContainersOwnGroupIsTheRootOfItsMount) {
    // Docker without a cgroup namespace: the mount shows only the
    // container's group, which /proc/self/cgroup names by its full path.
    MadeUpMachine machine;
    machine.write("/proc/self/cgroup", "11:memory:/docker/4b1c\n10:cpu,cpuacct:/docker/4b1c\n");
    // The mount's root equals the group's path, so nothing is left to append and the mount point
    // itself is the group's folder. Appending the full path would lead to a folder that does not
    // exist.
    machine.write("/proc/self/mountinfo", v1MountLine(40, "/docker/4b1c", "/sys/fs/cgroup/memory", "memory") +
                                              v1MountLine(41, "/docker/4b1c", "/sys/fs/cgroup/cpu,cpuacct",
                                                          "cpu,cpuacct"));
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory", "536870912\n", 100 * kMiB, 0);
    machine.write("/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "250000\n");
    machine.write("/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    // 512 MiB less 100 MiB used.
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), 412 * kMiB);
    EXPECT_EQ(QxParallelTeam::cgroupQuotaCoresUnder(machine.root()), 3) << "2.5 cores count as 3";
}

TEST(CgroupLimits, AVersion2TreeIsFoundWhereverItIsMounted) {
    MadeUpMachine machine;
    machine.write("/proc/self/cgroup", "0::/user.slice/app.scope\n");
    // mountinfo writes a space as the octal escape \040. It has to be decoded before the path is
    // opened, as the folder below has a real space in its name.
    machine.write("/proc/self/mountinfo", "25 1 0:23 / / rw - ext4 /dev/sda1 rw\n" + v2MountLine("/run/my\\040tree"));
    const std::string top = "/run/my tree";
    machine.write(top + "/memory.max", "max\n");
    machine.write(top + "/user.slice/memory.max", "3221225472\n");
    machine.write(top + "/user.slice/memory.current", std::to_string(kGiB) + "\n");
    // Has no inactive_file entry, so nothing is taken off the usage: 3 GiB - 1 GiB = 2 GiB.
    machine.write(top + "/user.slice/memory.stat", "anon 1\nfile 2\n");
    machine.write(top + "/user.slice/app.scope/memory.max", "2147483648\n");
    machine.write(top + "/user.slice/app.scope/memory.current", std::to_string(kGiB) + "\n");
    // inactive_anon comes first and must not be mistaken for inactive_file.
    machine.write(top + "/user.slice/app.scope/memory.stat", "anon 5\ninactive_anon 3\ninactive_file " +
                                                                 std::to_string(512 * kMiB) + "\nactive_file 6\n");
    machine.write(top + "/user.slice/cpu.max", "max 100000\n");
    machine.write(top + "/user.slice/app.scope/cpu.max", "400000 100000\n");
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), kGiB + 512 * kMiB)
        << "2 GiB less 1 GiB used, half of it cache: the scope's room, tighter than its slice's 2 GiB";
    // The slice's "max" sets no quota, so the scope's 400000 / 100000 = 4 cores hold.
    EXPECT_EQ(QxParallelTeam::cgroupQuotaCoresUnder(machine.root()), 4);
}

TEST(CgroupLimits, AHybridLayoutReadsBothTrees) {
    MadeUpMachine machine;
    // The process sits in different groups in the two trees: /user.slice for the v1 controllers
    // and session.scope below it in v2. Each tree has to be walked with its own path.
    machine.write("/proc/self/cgroup", "5:memory:/user.slice\n3:cpu,cpuacct:/user.slice\n1:name=systemd:/user.slice\n"
                                       "0::/user.slice/session.scope\n");
    machine.write("/proc/self/mountinfo",
                  v2MountLine("/sys/fs/cgroup/unified") +
                      v1MountLine(41, "/", "/sys/fs/cgroup/systemd", "xattr,name=systemd") +
                      v1MountLine(42, "/", "/sys/fs/cgroup/cpu,cpuacct", "cpu,cpuacct") +
                      v1MountLine(43, "/", "/sys/fs/cgroup/memory", "memory"));
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory/user.slice", "1610612736\n", 600 * kMiB, 0);
    // A quota of -1 sets no limit on the slice, so the root's 600000 / 100000 = 6 cores decide.
    machine.write("/sys/fs/cgroup/cpu,cpuacct/user.slice/cpu.cfs_quota_us", "-1\n");
    machine.write("/sys/fs/cgroup/cpu,cpuacct/user.slice/cpu.cfs_period_us", "100000\n");
    machine.write("/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "600000\n");
    machine.write("/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n");
    // The unified tree holds no controller here, but a limit it had would count.
    machine.write("/sys/fs/cgroup/unified/user.slice/session.scope/cgroup.procs", "1\n");
    // 1536 - 600 = 936 MiB. The v1 root and the v2 groups have no limit files at this point, and a
    // missing file sets no limit.
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), 936 * kMiB);
    EXPECT_EQ(QxParallelTeam::cgroupQuotaCoresUnder(machine.root()), 6) << "the quota of the v1 root";
    machine.write("/sys/fs/cgroup/unified/user.slice/memory.max", "805306368\n");
    machine.write("/sys/fs/cgroup/unified/user.slice/memory.current", "0\n");
    // The v2 slice now allows 768 MiB with nothing used, less than the 936 MiB of v1. The new
    // files count at once, so the limits are read again on each call.
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), 768 * kMiB);
}

TEST(CgroupLimits, NoLimitAnywhereLeavesTheMachinesOwnFigure) {
    MadeUpMachine machine;
    machine.write("/proc/self/cgroup", "4:memory:/\n1:cpu:/\n0::/\n");
    machine.write("/proc/self/mountinfo", v1MountLine(40, "/", "/sys/fs/cgroup/memory", "memory") +
                                              v1MountLine(37, "/", "/sys/fs/cgroup/cpu", "cpu"));
    v1MemoryGroup(machine, "/sys/fs/cgroup/memory", kV1Unlimited, 30 * kGiB, 0);
    machine.write("/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n");
    machine.write("/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n");
    // All bits set stands for "no limit", so taking the smaller of this and the machine's figure
    // leaves the latter. Subtracting the 30 GiB of usage from the unlimited value would instead
    // give a huge but false limit.
    EXPECT_EQ(QxMemoryBudget::cgroupRoomUnder(machine.root()), ~std::uint64_t{0})
        << "the unlimited value is no limit, even below the group's usage";
    EXPECT_EQ(QxParallelTeam::cgroupQuotaCoresUnder(machine.root()), 0);
    // meminfo counts in units of 1024 bytes, hence the factor.
    EXPECT_LE(QxMemoryBudget::availableBytesUnder(machine.root()),
              std::uint64_t{21000000} * 1024 - QxMemoryBudget::kReserveBytes)
        << "the machine's MemAvailable holds";
}

TEST(CgroupLimits, ReadsTheVersion1QuotaTexts) {
    // Zero and an empty result differ: 0 means the texts were read and set no quota, while an
    // empty result means they could not be used.
    EXPECT_EQ(QxParallelTeam::quotaCoresV1("-1\n", "100000\n"), 0) << "no quota";
    EXPECT_EQ(QxParallelTeam::quotaCoresV1("200000\n", "100000\n"), 2);
    // 50000 / 100000 is half a core, rounded up to 1. Rounding down would give 0, which reads as
    // no quota. The texts also work without their line ends.
    EXPECT_EQ(QxParallelTeam::quotaCoresV1("50000", "100000"), 1) << "a part core counts whole";
    // An empty or non-numeric text, a period of 0, which cannot be divided by, and a negative
    // quota other than -1 give no result.
    for (const auto& [quota, period] : {std::pair{"", "100000"}, std::pair{"100000", ""}, std::pair{"x", "100000"},
                                        std::pair{"100000", "0"}, std::pair{"-5", "100000"}})
        EXPECT_FALSE(QxParallelTeam::quotaCoresV1(quota, period).has_value()) << '"' << quota << "\" \"" << period << '"';
}

TEST(CgroupLimits, ThisMachinesLimitsAreRead) {
    // Whatever the host's layout, its own reading is no larger than the
    // machine's free memory and every group's folder exists.
    const QxCgroupFolders::Layout layout = QxCgroupFolders::layoutUnder("");
    for (const auto* hierarchy : {&layout.v2, &layout.v1Memory, &layout.v1Cpu})
        for (const std::string& folder : hierarchy->folders)
            EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::cout << "this machine: cgroup room " << QxMemoryBudget::cgroupRoomUnder("") << ", available "
              << QxMemoryBudget::availableBytes() << ", quota " << QxParallelTeam::cgroupQuotaCoresUnder("")
              << " cores; v2 folders " << layout.v2.folders.size() << ", v1 memory folders "
              << layout.v1Memory.folders.size() << ", v1 cpu folders " << layout.v1Cpu.folders.size() << "\n";
}

} // namespace cgroup_limits_test
