#pragma once
// Sizes below which a parallel loop costs more than it saves. Starting a team
// and meeting at its barrier take tens of microseconds, and far more when the
// machine is busy and the workers have to be woken, so small inputs run on the
// calling thread. The loops' results do not depend on the thread count.
namespace QxParallelWork {

// Items that each take a few arithmetic operations (transforming a point).
inline constexpr long kCheapItems = 8192;
// Items that each evaluate a curve or surface point or walk a vertex's ring.
inline constexpr long kEvaluationItems = 512;
// Items that each touch a triangle's or an edge's records a few times
// (matching sides, numbering them, accumulating normals): tens of
// nanoseconds, mostly memory traffic. Such a loop over a 5,000-triangle mesh
// takes 0.1-0.5 ms on one thread, while a team's start and barrier cost
// 0.15-0.4 ms once the workers have to be woken on a busy machine.
inline constexpr long kRecordItems = 32768;
// Samples of a surface grid, each a point and a normal (about 0.1 us): a
// bicubic patch of a few spans stays on the calling thread.
inline constexpr long kGridSamples = 32768;
// Items that each run a fit, a projection or a solve.
inline constexpr long kHeavyItems = 8;
// Items of a loop worth a team (`each`, `blocks`, `ranges`) from which it
// keeps its whole team on cores other programs keep busy. There each thread
// of ours shares a core, and a stage ends only when the piece of a thread
// the kernel has descheduled is done: several milliseconds a stage. With one
// spinning process a core, the Catmull-Clark step's stages of 10^6 faces and
// more ran faster on five threads than on one, those of 10^5 faces (up to
// 4.5 x 10^5 half-edges or new vertices) slower. A shorter loop runs on the
// processors left free, or on the whole team when none is (each thread of
// ours shares a core then, the calling thread too).
inline constexpr long kBusyTeamItems = 524288;

} // namespace QxParallelWork
