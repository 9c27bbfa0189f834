#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Report.h"

/// What a piece of code reported while it ran: how many errors it counted, and what it
/// wrote on stderr (kept out of the test's own output).
struct Reports {
    unsigned long count = 0;
    std::string text;
};

template <typename Run> Reports CaptureReports(Run&& run) {
    const unsigned long before = ReportedErrorCount();
    ::testing::internal::CaptureStderr();
    run();
    Reports reports;
    reports.text = ::testing::internal::GetCapturedStderr();
    reports.count = ReportedErrorCount() - before;
    return reports;
}
