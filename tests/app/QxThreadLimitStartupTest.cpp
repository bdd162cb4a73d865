// The real program started under a low limit on threads (RLIMIT_NPROC, as a
// normal user's login or a container sets it): its main window appears. The
// limit holds only for a user without privileges, so a test run as root
// starts the program as "nobody".

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <grp.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace thread_limit_startup_test {

constexpr uid_t kNobody = 65534;

// The value of an X window property as bytes (empty when absent).
std::string windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// True when process `pid` has a mapped top-level window titled "無題 - KalvenModeller".
bool mainWindowShownBy(pid_t pid) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_atom_t pidAtom = atomNamed(connection, "_NET_WM_PID");
    const xcb_atom_t nameAtom = atomNamed(connection, "_NET_WM_NAME");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    bool shown = false;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr), &std::free);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()) && !shown; ++i) {
            const std::string windowPid = windowProperty(connection, children[i], pidAtom);
            std::uint32_t owner = 0;
            if (windowPid.size() != sizeof owner)
                continue;
            std::memcpy(&owner, windowPid.data(), sizeof owner);
            if (owner != static_cast<std::uint32_t>(pid))
                continue;
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]),
                                                nullptr),
                &std::free);
            shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                    windowProperty(connection, children[i], nameAtom) == "無題 - KalvenModeller";
        }
    }
    xcb_disconnect(connection);
    return shown;
}

// Tasks (processes and threads) of user `uid` now.
int tasksOfUser(uid_t uid) {
    int count = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(process.path() / "task", error)) {
            struct stat info {};
            if (::stat(task.path().c_str(), &info) == 0 && info.st_uid == uid)
                ++count;
        }
    }
    return count;
}

// A folder of its own that the program's user may enter, removed at the end.
class SharedFolder {
public:
    SharedFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "km-threads-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::permissions(path_, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                     std::filesystem::perm_options::add);
    }
    ~SharedFolder() { std::filesystem::remove_all(path_); }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// True when user `uid` may run the file (every folder above it searchable).
bool userCanRun(uid_t uid, const std::string& file) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(uid)) != 0 || setuid(uid) != 0)
            _exit(2);
        _exit(::access(file.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void startUnderThreadLimit(int threads) {
    const bool asRoot = geteuid() == 0;
    const uid_t user = asRoot ? kNobody : geteuid();
    // The user's other tasks count against the limit too.
    const int limit = threads + (asRoot ? tasksOfUser(kNobody) : tasksOfUser(user));

    SharedFolder folder;
    const std::string root = folder.path() + "/limited";
    for (const char* part : {"", "/home", "/config", "/data", "/state", "/cache", "/runtime"}) {
        std::filesystem::create_directories(root + part);
        if (asRoot) {
            ASSERT_EQ(::chown((root + part).c_str(), kNobody, static_cast<gid_t>(kNobody)), 0);
        }
    }
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    // The display's cookie, readable by the program's user.
    std::string authority;
    if (const char* file = std::getenv("XAUTHORITY"); file != nullptr && asRoot) {
        authority = root + "/Xauthority";
        std::filesystem::copy_file(file, authority);
        ASSERT_EQ(::chown(authority.c_str(), kNobody, static_cast<gid_t>(kNobody)), 0);
    }

    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // The whole machine's team, not the test runner's share of it.
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0 && entry.rfind("KM_THREADS=", 0) != 0 &&
            entry.rfind("XAUTHORITY=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0 &&
            entry.rfind("LSAN_OPTIONS=", 0) != 0)
            variables.push_back(entry);
    }
    variables.push_back("HOME=" + root + "/home");
    variables.push_back("XDG_CONFIG_HOME=" + root + "/config");
    variables.push_back("XDG_DATA_HOME=" + root + "/data");
    variables.push_back("XDG_STATE_HOME=" + root + "/state");
    variables.push_back("XDG_CACHE_HOME=" + root + "/cache");
    variables.push_back("XDG_RUNTIME_DIR=" + root + "/runtime");
    if (!authority.empty())
        variables.push_back("XAUTHORITY=" + authority);
    // The leak check at the end is not what this test is about (the program
    // is ended by a signal); the runner's options name suppression files in
    // the build's folder, which the program's user may not be able to read.
    variables.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    std::vector<char*> environment;
    for (std::string& v : variables)
        environment.push_back(v.data());
    environment.push_back(nullptr);

    // A build inside a private folder (a clone in a mktemp folder) is out of
    // the program user's reach: it runs a copy of the program then.
    std::string program = KM_PROGRAM_PATH;
    if (asRoot && !userCanRun(kNobody, program)) {
        const std::string copy = root + "/KalvenModeller";
        std::filesystem::copy_file(program, copy);
        program = copy;
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (asRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(120);
        rlimit tasks{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        if (setrlimit(RLIMIT_NPROC, &tasks) != 0)
            _exit(121);
        if (chdir(root.c_str()) != 0)
            _exit(122);
        execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), environment.data());
        _exit(123);
    }

    bool shown = false;
    bool ended = false;
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!shown && std::chrono::steady_clock::now() < giveUp) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        shown = mainWindowShownBy(pid);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(ended) << "the program ended at start-up, status " << status;
    EXPECT_TRUE(shown) << "no main window under a limit of " << threads << " threads";
}

TEST(ThreadLimitStartupTest, TheMainWindowAppearsUnderTwelveThreads) {
    startUnderThreadLimit(12);
}

TEST(ThreadLimitStartupTest, TheMainWindowAppearsUnderThirtyThreads) {
    startUnderThreadLimit(30);
}

} // namespace thread_limit_startup_test
