#include "animation_fixture.hpp"
#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_editor/operations/paste.hpp"

namespace corvane::editor::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class ClipClipboard : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1, 10);
        select_layers({0});
        first = add_clip({{0, 0.0f}, {1, 1.0f}});
        second = add_clip({{0, 1.0f}, {1, 0.0f}});
    }

    std::vector<intent::Reference> refs(std::initializer_list<ClipID> ids) {
        std::vector<intent::Reference> result;
        for (const ClipID id : ids) result.push_back(intent::reference_string(id));
        return result;
    }

    /// The text of the only queued copy.
    std::string copied_text() {
        EXPECT_THAT(app.platform_effects, SizeIs(1));
        const auto* copy =
            app.platform_effects.empty() ? nullptr : std::get_if<effect::CopyText>(&app.platform_effects[0]);
        return copy ? copy->text : std::string();
    }

    ClipID first, second;
};

TEST_F(ClipClipboard, ACopyWritesTheClipsInTimelineOrderWithoutTheirIds) {
    frame({intent::CopyAnimationClips{board_reference(), refs({second, first, second})}});
    const std::string text = copied_text();
    EXPECT_TRUE(text.starts_with(R"({"kind":"corvane_animation_clips","version":1,"clips":[)")) << text;
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_NE(text.find(R"("repeat_period_seconds":null)"), std::string::npos);
    EXPECT_EQ(text.find("cohort"), std::string::npos);
    EXPECT_EQ(text.find(first.to_string()), std::string::npos) << "no clip ids";
    EXPECT_NE(text.find(clip(first).tracks[0].id.to_string()), std::string::npos) << "but the track ids";
    const auto read = parse_animation_fragment_json(text);
    ASSERT_TRUE(read);
    ASSERT_THAT(read->clips, SizeIs(2));
    EXPECT_EQ(read->clips[0], clip(first));
    EXPECT_EQ(read->clips[1], clip(second));
    EXPECT_EQ(app.clip_clipboard, read->clips);
    EXPECT_THAT(app.document.history.undo, IsEmpty()) << "a copy changes nothing";
}

TEST_F(ClipClipboard, ACutRemovesOnlyWhatItCouldCopy) {
    frame({intent::CutAnimationClips{board_reference(), refs({first, ClipID{{4, 4}}})}});
    EXPECT_THAT(clips(), SizeIs(2));
    EXPECT_THAT(app.platform_effects, IsEmpty());
    frame({intent::CutAnimationClips{board_reference(), refs({first})}});
    EXPECT_THAT(clips(), SizeIs(1));
    EXPECT_THAT(app.clip_clipboard, SizeIs(1));
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    frame({intent::Undo{}});
    EXPECT_THAT(clips(), SizeIs(2));
}

TEST_F(ClipClipboard, ACopiedClipIsPastedAtThePlayhead) {
    frame({intent::CopyAnimationClips{board_reference(), refs({first})}});
    const std::string text = copied_text();
    app.platform_effects.clear();
    set_playhead(2);
    frame({intent::PasteAnimationClips{board_reference()}});
    paste_animation_clips(app, text);
    ASSERT_THAT(clips(), SizeIs(3));
    EXPECT_EQ(last_clip().start_seconds, 2) << "the clip at 1..3 lies at 2..4";
    EXPECT_EQ(last_clip().duration_seconds, 2);
    EXPECT_NE(last_clip().tracks[0].id, clip(first).tracks[0].id);
}

TEST_F(ClipClipboard, MoreThanTheClipboardHoldsIsNotCopied) {
    std::vector<intent::Reference> many;
    AnimationClip template_clip = clip(first);
    for (int count = 0; count < 1025; ++count) {
        const ClipID id = app.environment.ids.next<ClipID>();
        apply(EditProject{board, AddClip{id, template_clip}});
        many.push_back(intent::reference_string(id));
    }
    frame({intent::CutAnimationClips{board_reference(), many}});
    EXPECT_THAT(clips(), SizeIs(1027));
    EXPECT_THAT(app.platform_effects, IsEmpty());
    EXPECT_THAT(app.clip_clipboard, IsEmpty());
}

} // namespace
} // namespace corvane::editor::test
