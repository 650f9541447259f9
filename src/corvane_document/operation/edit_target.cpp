#include "corvane_document/operation/project_edit.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

/// Most kinds name their target by an `id` alone.
template <class Kind>
bool same_target(const Kind& first, const Kind& second) {
    return first.id == second.id;
}

template <class Kind>
bool same_keyframe(const Kind& first, const Kind& second) {
    return first.clip == second.clip && first.track == second.track && first.id == second.id;
}

bool same_target(const AddFont& first, const AddFont& second) { return first.font.id == second.font.id; }
bool same_target(const InsertFont& first, const InsertFont& second) { return first.font.id == second.font.id; }
bool same_target(const AddMediaAsset& first, const AddMediaAsset& second) { return first.asset.id == second.asset.id; }
bool same_target(const InsertMediaAsset& first, const InsertMediaAsset& second) {
    return first.asset.id == second.asset.id;
}

// A project has one of each of these.
bool same_target(const SetTimelineSettings&, const SetTimelineSettings&) { return true; }
bool same_target(const SetCamera3d&, const SetCamera3d&) { return true; }
bool same_target(const SetRenderSettings3d&, const SetRenderSettings3d&) { return true; }

// Adding or removing a keyframe is always an undo step of its own.
bool same_target(const AddKeyframe&, const AddKeyframe&) { return false; }
bool same_target(const RemoveKeyframe&, const RemoveKeyframe&) { return false; }
bool same_target(const InsertKeyframe&, const InsertKeyframe&) { return false; }

bool same_target(const SetKeyframePosition& first, const SetKeyframePosition& second) {
    return same_keyframe(first, second);
}
bool same_target(const SetKeyframeValue& first, const SetKeyframeValue& second) { return same_keyframe(first, second); }
bool same_target(const SetKeyframeEasing& first, const SetKeyframeEasing& second) {
    return same_keyframe(first, second);
}

bool same_target(const MoveNode& first, const MoveNode& second) { return first.node == second.node; }
bool same_target(const ReorderNode& first, const ReorderNode& second) { return first.node == second.node; }

bool same_target(const SetNodeTransforms& first, const SetNodeTransforms& second) {
    return std::ranges::equal(first.transforms, second.transforms, {}, &NodeTransform::node, &NodeTransform::node);
}

template <class Family>
bool same_target_in_family(const Family& first, const Family& second) {
    return first.index() == second.index() &&
           std::visit([&]<class Kind>(const Kind& edit) { return same_target(edit, std::get<Kind>(second)); }, first);
}

} // namespace

bool same_edit_target(const ProjectEdit& first, const ProjectEdit& second) {
    const auto compare = [&]<class Family>(const Family& family) {
        return same_target_in_family(family, std::get<Family>(second));
    };
    return first.index() == second.index() && std::visit(compare, first);
}

} // namespace corvane::document
