// The per-frame work must not touch the heap. Every allocation in this process
// goes through these replacements of the C allocator (operator new included,
// which calls malloc), and is counted while a frame loop runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

#include "gl_recorder.h"
#include "tube_test_support.h"

// AddressSanitizer brings its own allocator, which these replacements would
// bypass: under it the counting is left out and its tests are skipped.
#if defined(__SANITIZE_ADDRESS__)
#define FALDUNE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FALDUNE_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef FALDUNE_COUNT_ALLOCATIONS
#define FALDUNE_COUNT_ALLOCATIONS 1
#endif

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

[[maybe_unused]] void noteAllocation() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

long allocationsDuring(void (*work)()) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

class NoAllocation : public testing::Test {
    void SetUp() override {
        if (!FALDUNE_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    }
};
}  // namespace

#if FALDUNE_COUNT_ALLOCATIONS
extern "C" {
void* malloc(std::size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    noteAllocation();
    return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    noteAllocation();
    *result = __libc_memalign(alignment, size);
    return *result ? 0 : ENOMEM;
}
}
#endif

TEST_F(NoAllocation, CountingSeesAnAllocation) {
    // The counter itself works: an allocation through new is seen.
    const long seen = allocationsDuring([] {
        void* (*volatile allocate)(std::size_t) = ::operator new;
        ::operator delete(allocate(16));
    });
    EXPECT_GE(seen, 1);
}

TEST_F(NoAllocation, FramesOfTheLargestTubeAllocateNothing) {
    startTube(1700000000, {150, 150, 150, 150, 150, 75});
    const long seen = allocationsDuring([] {
        for (int frame = 0; frame < 300; ++frame) {
            const float elapsedSeconds = frame * 0.016f;
            glRecorderReset();
            advanceTube(elapsedSeconds);
            drawTube();
            glRecorderReset();
            drawTubeFrame(elapsedSeconds);
        }
    });
    EXPECT_EQ(seen, 0);
}

TEST_F(NoAllocation, SettingUpTheTubeAllocatesNothing) {
    const long seen = allocationsDuring([] {
        startTube(5, kDefaultSliders);
    });
    EXPECT_EQ(seen, 0);
}
