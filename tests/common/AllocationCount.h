#pragma once

// Counts calls to operator new, on every thread, between Start and Stop. A test
// program that links AllocationCount.cpp has the whole plain family of operator new
// and delete replaced, so the count misses no form of it.
namespace AllocationCount {
/// Sets the count to zero and starts counting.
void Start();
/// Stops counting and returns the calls made since Start.
long Stop();
} // namespace AllocationCount
