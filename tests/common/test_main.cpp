// Entry point of every test program. Points HOME and the XDG folders at a
// private temporary folder so that no test reads or writes the user's files.
#include "tests/common/private_home.h"

#include <gtest/gtest.h>

namespace {

class PrivateHomeEnvironment : public ::testing::Environment {
public:
    explicit PrivateHomeEnvironment(bool inherited) : home_(inherited) {}

private:
    PrivateHome home_;
};

} // namespace

int main(int argc, char** argv) {
    const bool inherited = inheritsPrivateHome(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Constructed here, before any test or fixture reads the environment.
    ::testing::AddGlobalTestEnvironment(new PrivateHomeEnvironment(inherited));
    return RUN_ALL_TESTS();
}
