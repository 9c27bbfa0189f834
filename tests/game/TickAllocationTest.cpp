// A tick allocates nothing: every tick of play, with four pucks colliding,
// runs without a single call to operator new.

#include <atomic>
#include <cstdlib>
#include <new>

#include "GameFixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// A replacement pair built on malloc and free: the compiler cannot see that they
// belong together and would warn at every delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST_F(GameFixture, TicksOfPlayAllocateNothing) {
    Key('B');
    for (int i = 0; i < 3; ++i)
        Key('L');
    game->m_flippers[0].Fire();
    game->m_flippers[3].Fire();
    Frames(2); // the first ticks may touch lazily made state outside the game
    g_allocations = 0;
    g_counting = true;
    Frames(500);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

} // namespace
