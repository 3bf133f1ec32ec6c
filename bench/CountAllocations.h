#pragma once
// Counts every heap allocation of a benchmark's process, and the physics library's apart (Bullet
// allocates through its own allocator: bodies, shapes, broadphase nodes, pair and solver arrays).
// Include it in exactly one file of a benchmark: it replaces the process's operator new.
//
// While `gTrace` is on, every allocation prints its call stack to `gTraceFd` (stderr unless the
// benchmark points it at a scratch file), so that NR_ALLOC_TRACE can say who allocates.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

// GCC takes the malloc behind a replaced operator new for a mismatch with its delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

static std::atomic<long long> gAllocs{0}, gBulletAllocs{0};
static bool gTrace = false, gInTrace = false;
static int gTraceFd = 2;

static void traceAllocation(const char* what, std::size_t n) {
    if (!gTrace || gInTrace) return;
    gInTrace = true;
    void* frames[24];
    int depth = backtrace(frames, 24);
    dprintf(gTraceFd, "-- allocation of %zu bytes%s in a timed frame:\n", n, what);
    backtrace_symbols_fd(frames, depth, gTraceFd);
    gInTrace = false;
}

void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    traceAllocation("", n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void* bulletAlloc(std::size_t n) {
    gBulletAllocs.fetch_add(1, std::memory_order_relaxed);
    traceAllocation(" by Bullet", n);
    return std::malloc(n ? n : 1);
}
static void bulletFree(void* p) { std::free(p); }
// Before any physics world exists (static initialisation, ahead of main).
static const bool gBulletCounted = (btAlignedAllocSetCustom(bulletAlloc, bulletFree), true);
