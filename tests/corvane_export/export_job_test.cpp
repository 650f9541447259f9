#include "corvane_export/export_job.hpp"
#include "fixtures.hpp"

#include <gmock/gmock.h>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;
namespace requests = exporting::export_requests;

std::vector<ExportEvent> all_events(const ExportJob& job) {
    std::vector<ExportEvent> events;
    while (auto event = job.events.receive()) events.push_back(std::move(*event));
    return events;
}

TEST(ExportJobStart, RefusesAnInvalidRequestBeforeAnyThread) {
    EXPECT_EQ(start_export_job(requests::Gif{job_of(120, 0, 1), 10, true, "a.gif", plain_project({})}).error(),
              ExportError(InvalidGifFps{120, 100}));
}

TEST(ExportJobStart, SendsProgressThenOneFinalEvent) {
    const ScratchFolder folder;
    ExportJob job =
        start_export_job(requests::PngStill{std::nullopt, 0, 8, 6, folder / "still.png", plain_project({0, 1, 0, 1})})
            .value();
    const auto events = all_events(job);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<ExportProgress>(events[0]), (ExportProgress{1, 1, 0, 0, ExportStage::Render}));
    EXPECT_EQ(std::get<ExportFinished>(events[1]).outcome, (ExportOutcome{folder / "still.png", {}, 1}));
    EXPECT_EQ(picture_of(folder / "still.png").at(0, 0), (Pixel{0, 255, 0, 255}));
}

TEST(ExportJobStart, EndsCancelledJobsWithTheFramesDone) {
    const ScratchFolder folder;
    ExportJob job =
        start_export_job(requests::PngSequence{job_of(10, 0, 100), folder / "frames", plain_project({})}).value();
    job.cancel.cancel();
    const auto events = all_events(job);
    const auto& failed = std::get<ExportFailed>(events.back());
    const auto& cancelled = std::get<Cancelled>(failed.error);
    EXPECT_EQ(cancelled.total, 1000u);
    EXPECT_LT(cancelled.completed, 1000u);
    EXPECT_TRUE(folder.names().empty());
}

TEST(ExportJobStart, RefusesTheVectorFormatsItCannotWrite) {
    const ScratchFolder folder;
    for (ExportRequest request :
         {ExportRequest(requests::Lottie{job_of(30, 0, 1), folder / "a.json", plain_project({})}),
          ExportRequest(requests::Svg{0, folder / "a.svg", plain_project({})})}) {
        ExportJob job = start_export_job(std::move(request)).value();
        const auto events = all_events(job);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_THAT(describe(std::get<ExportFailed>(events[0]).error), testing::HasSubstr("not available"));
    }
    EXPECT_TRUE(folder.names().empty());
}

} // namespace
} // namespace corvane::test
