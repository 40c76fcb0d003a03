#pragma once

namespace tulipax::bench {

// The growth of the bytes the program holds in heap blocks over a window: every block
// handed out during it counts at its usable size, every block freed during it (whenever it
// was handed out) counts against. Unlike malloc's own statistics it leaves out the freed
// blocks the allocator keeps cached per thread for reuse, whose amount rises and falls with
// the order of the last frees and says nothing about what the program retains. Outside a
// window nothing is counted, so the timed parts of the run pay for no bookkeeping.
void startHeapWindow();
long long heapWindowGrowth();
void stopHeapWindow();

} // namespace tulipax::bench
