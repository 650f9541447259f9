#include "journey.hpp"

#include "support/rich_document.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

/// What the editor keeps for one document's sounds goes with it, however many documents one window opens.
TEST(ReopenJourney, ADocumentInPlaceOfAnotherKeepsNoneOfTheOthersWaveforms) {
    const corvane::test::ScratchFolder folder;
    const std::filesystem::path path = folder.write("Next.lumenfold", test::rich_document_text());
    Journey journey;
    constexpr document::ContentID earlier_sound = 0x5eed;
    journey.app.editor.waveform_cache[earlier_sound] = {{-0.5f, 0.5f}};

    journey.platform->files = {path};
    journey.shortcut('o');
    ASSERT_TRUE(journey.platform->errors.empty());
    EXPECT_FALSE(journey.app.editor.waveform_cache.contains(earlier_sound));

    journey.app.editor.waveform_cache[earlier_sound] = {{-0.5f, 0.5f}};
    editor::queue_platform_effect(journey.app.editor, editor::effect::NewDocument{"Reel", 640, 360});
    journey.settle();
    ASSERT_EQ(journey.scene().projects.begin()->second.name, "Reel");
    EXPECT_FALSE(journey.app.editor.waveform_cache.contains(earlier_sound));
}

} // namespace
} // namespace corvane::journeys
