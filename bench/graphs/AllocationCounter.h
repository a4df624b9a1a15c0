#pragma once

// Heap allocations made so far by this program (the global operator new is replaced to count them), to show
// that the curve calculations allocate nothing per call.
long allocationCount();
