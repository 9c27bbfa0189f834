// A tick allocates nothing: every tick of play, with four pucks colliding,
// runs without a single call to operator new.

#include "AllocationCount.h"
#include "GameFixture.h"
#include "GameSetup.h"

namespace {

TEST_F(GameFixture, TicksOfPlayAllocateNothing) {
    Key('B');
    for (int i = 0; i < 3; ++i)
        Key('L');
    GameSetup(*game).Flippers()[0].Fire();
    GameSetup(*game).Flippers()[3].Fire();
    Frames(2); // the first ticks may touch lazily made state outside the game
    AllocationCount::Start();
    Frames(500);
    EXPECT_EQ(AllocationCount::Stop(), 0);
}

} // namespace
