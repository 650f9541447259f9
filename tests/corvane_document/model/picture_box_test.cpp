#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project/picture_box.hpp"
#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using namespace test;

const EntityID picture = id_of<EntityID>(1);
const EntityID beside = id_of<EntityID>(2);

// A picture whose box grows as it plays keeps the new picture's shape all the way, and its keyed place takes the same
// inset as its resting one; what multiplies the size, adds to the place or moves another layer stays as it was.
TEST(PictureBox, AReplacedPictureKeepsItsShapeWhileItsBoxIsAnimated) {
    Entity image = new_image_entity({.intrinsic_size = {300, 200}, .display_size = {300, 200}});
    image.transform.position = {100, 50};
    Project project = project_of({{picture, std::move(image)}, {beside, rectangle(10, 10)}});
    add_clip(project, id_of<ClipID>(3),
             clip(picture, {track(PropertyKind::Width, {keyframe(0, 300.0f), keyframe(1, 600.0f)}),
                            track(PropertyKind::Height, {keyframe(0, 200.0f), keyframe(1, 400.0f)}),
                            track(PropertyKind::PositionX, {keyframe(0, 100.0f), keyframe(1, 0.0f)}),
                            track(PropertyKind::PositionY, {keyframe(0, 10.0f)}, TrackBlend::Add)}));
    const auto grows = [](PropertyKind side) {
        return track(side, {keyframe(0, 1.0f), keyframe(1, 1.5f)}, TrackBlend::Multiply);
    };
    add_clip(project, id_of<ClipID>(4), clip(picture, {grows(PropertyKind::Width), grows(PropertyKind::Height)}, 2));
    const AnimationClip others = clip(beside, {track(PropertyKind::Width, {keyframe(0, 40.0f)})});
    add_clip(project, id_of<ClipID>(5), others);

    show_picture_in_box(project, picture, {}, ImageFormat::Png, {200, 300});

    for (const double seconds : {0.0, 0.5, 1.0, 1.5}) {
        const Project played = evaluate_project_at(project, seconds);
        const Size shown = played.entities.at(picture).image()->display_size;
        EXPECT_NEAR(shown.width / shown.height, 200.0f / 300.0f, 1e-5) << "at " << seconds << " s";
    }
    const Project start = evaluate_project_at(project, 0);
    const Entity& first = start.entities.at(picture);
    EXPECT_NEAR(first.image()->display_size.height, 200, 1e-3) << "as high as the box";
    EXPECT_NEAR(first.transform.position.x + first.image()->display_size.width / 2, 100 + 300 / 2, 1e-3)
        << "centred across the box where its keys start";
    EXPECT_NEAR(first.transform.position.y, 60, 1e-3) << "an added offset moves from the place the fit left";
    EXPECT_EQ(project.timeline->clips.at(id_of<ClipID>(4)).tracks[0].keyframes[1].value, KeyframeValue(1.5f));
    EXPECT_EQ(project.timeline->clips.at(id_of<ClipID>(5)), others);
}

} // namespace
} // namespace corvane::document
