/*
 * Checks three small platform helpers on their own: the frame clock, the error report line and the
 * bounded input queue. Reports are caught with CaptureReports, which yields both their text and
 * their count.
 */
#include "ElapsedTime.h"
#include "InputQueue.h"
#include "Reports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace {

TEST(ElapsedTime, FirstCallIsTwentyMillisecondsThenWholeMillisecondsSinceTheLast) {
    ElapsedTime frameTime;
    EXPECT_EQ(frameTime.Seconds(), 0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double elapsed = frameTime.Seconds();
    EXPECT_GE(elapsed, 0.029); // the millisecond clock may cut up to one millisecond
    EXPECT_LT(elapsed, 5.0);
    // Whole milliseconds, with a tolerance because a value such as 0.03 has no exact binary form.
    EXPECT_NEAR(elapsed * 1000.0, std::round(elapsed * 1000.0), 1e-6);
}

TEST(Report, OneCountedLineWithThePrefix) {
    const Reports said = CaptureReports([] { ReportError("%s: %d", "corridor.bmp", 42); });
    EXPECT_EQ(said.text, "rinkvane: corridor.bmp: 42\n");
    EXPECT_EQ(said.count, 1u);
}

// The code makes each event recognisable, so the queue test can tell which ones survived.
InputEvent Key(int code) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.a = code;
    event.b = 1;
    return event;
}

TEST(InputQueue, KeepsOrderAndOnOverflowDropsTheOldestWithOneError) {
    auto queue = std::make_unique<InputQueue>();
    const int extra = 10;
    const Reports said = CaptureReports([&] {
        // Ten more than fit: codes 0 to 9 are dropped, 10 to Capacity + 9 remain, and the ten
        // drops together give one report.
        for (int i = 0; i < InputQueue::Capacity + extra; ++i) {
            queue->Push(Key(i));
        }
    });
    EXPECT_EQ(said.count, 1u);
    EXPECT_NE(said.text.find("input queue full"), std::string::npos) << said.text;
    ASSERT_EQ(queue->Size(), InputQueue::Capacity);
    InputEvent event;
    for (int i = extra; i < InputQueue::Capacity + extra; ++i) {
        ASSERT_TRUE(queue->Pop(event));
        ASSERT_EQ(event.a, i);
    }
    EXPECT_FALSE(queue->Pop(event));
}

} // namespace
