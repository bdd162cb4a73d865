#pragma once
// The pose file (.kps): the names, kinds, tree shape and parameter values of
// a group/joint subtree in a little-endian chunk file.
//
//   "POSE" 0x1A, then chunks of u16 tag, u32 length, payload:
//   0x0010 i32 version 1; 0x0011 i32 node count; per node 0x0100 with the
//   sub-chunks 0x0110 name (u16 1, u32 n, n bytes UTF-16LE with the NUL),
//   0x0120 i32 1-based parent position (not for the saved joint), 0x0130
//   i32 kind, 0x0141 u32 count and count f32 values (not for a plain group).
//   Reading also takes 0x0140 (two f32) and skips unknown chunks.
//
// The saved joint comes first, then its descendants in getDescendants
// order. A file is written beside the old one and renamed into place, so a
// failed save leaves the old file whole.

#include <memory>
#include <string>
#include <vector>

class QxGroupNode;

class QxPoseFile {
public:
    enum ReadResult { readOk = 0, cannotOpen = 1, damaged = 2 };

    // False when the file cannot be written completely.
    static bool write(const std::string& path, const QxGroupNode& root);
    // The file's nodes, detached from any document, linked to each other by
    // their parent and child links; on failure `out` is empty.
    static int read(const std::string& path, std::vector<std::unique_ptr<QxGroupNode>>& out);

    // The same over bytes in memory.
    static std::vector<unsigned char> encode(const QxGroupNode& root);
    static int decode(const std::vector<unsigned char>& bytes,
                      std::vector<std::unique_ptr<QxGroupNode>>& out);
};
