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
// Items that each run a fit, a projection or a solve.
inline constexpr long kHeavyItems = 8;

} // namespace QxParallelWork
