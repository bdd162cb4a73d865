#pragma once
// What the figure framework asks of the group a figure belongs to. The group
// node (figures/groups/QxGroupNode.h) is a family above the framework, so it
// installs these calls when its code is part of the program; a figure only
// has a group once a node exists, so nothing asks before they are installed.

#include "figures/core/QxMemberEntry.h"

#include <cstdint>
#include <memory>

struct QxGroupMembership {
    std::uint64_t (*serial)(const QxGroupNode& group);
    bool (*isSelectionLocked)(const QxGroupNode& group);
    bool (*isMember)(const QxGroupNode& group, const QxModelFigure* figure);
    bool (*findMemberEntry)(const QxGroupNode& group, QxMemberEntry*& out, QxModelFigure* figure);
    bool (*cloneMemberEntry)(const QxGroupNode& group, std::unique_ptr<QxMemberEntry>& out,
                             QxModelFigure* figure);
    bool (*replaceMemberEntry)(QxGroupNode& group, std::unique_ptr<QxMemberEntry> entry,
                               QxModelFigure* figure);
    bool (*addMemberEntry)(QxGroupNode& group, QxModelFigure* figure,
                           std::unique_ptr<QxMemberEntry> entry);
    bool (*removeMember)(QxGroupNode& group, QxModelFigure* figure);
    // Member out and back with its entry, asking for no memory.
    QxHeldMember (*extractMember)(QxGroupNode& group, QxModelFigure* figure);
    void (*rejoinMember)(QxGroupNode& group, QxHeldMember member);
};

void installGroupMembership(const QxGroupMembership& calls);
// The installed calls; a program with groups has installed them.
const QxGroupMembership& groupMembership();
