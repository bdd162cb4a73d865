#include "figures/core/QxGroupMembership.h"

#include <cstdlib>

namespace {

const QxGroupMembership* installedMembership = nullptr;

} // namespace

void installGroupMembership(const QxGroupMembership& calls) {
    installedMembership = &calls;
}

const QxGroupMembership& groupMembership() {
    // A figure with a group without the group code linked is a build fault.
    if (!installedMembership)
        std::abort();
    return *installedMembership;
}
