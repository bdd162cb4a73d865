#pragma once
// Deletion notices for objects that an outside reference watches (the
// extension interface's handles). The first reference marks its object; the
// destructor of a marked object calls the installed hook once, whatever
// thread deletes it. While nothing is marked, a deletion costs one atomic
// load.

// Marks the object as watched (idempotent).
void markObjectWatched(const void* object);
// Called by the destructors of the watchable classes: when the object is
// marked, the mark is dropped and the hook runs with the object.
void notifyObjectDeleted(const void* object) noexcept;

using QxObjectDeletedHook = void (*)(const void* object);
// One hook for the process; null removes it (marks are kept).
void setObjectDeletedHook(QxObjectDeletedHook hook);
