#include "corvane_history/merging.hpp"

#include "corvane_base/overloaded.hpp"

#include <optional>

namespace corvane::history {
namespace {

using namespace document;

/// What an operation merges by: a project id, a mark id, or nothing when it never merges.
using MergeKey = std::variant<std::monostate, ProjectID, MarkID>;

template <class Kind>
concept NamesProject = requires(const Kind& kind) {
    { kind.id } -> std::convertible_to<ProjectID>;
};
template <class Kind>
concept NamesMark = requires(const Kind& kind) {
    { kind.id } -> std::convertible_to<MarkID>;
};

template <class Kind>
constexpr bool never_merges = std::is_same_v<Kind, InsertProject> || std::is_same_v<Kind, AppendLinkedProject> ||
                              std::is_same_v<Kind, RemoveLinkedProject> || std::is_same_v<Kind, ReorderComposition> ||
                              std::is_same_v<Kind, RestoreComposition> || std::is_same_v<Kind, SetProjectFrames> ||
                              std::is_same_v<Kind, MoveProjectToIndex> || std::is_same_v<Kind, InsertMark>;

MergeKey merge_key(const SceneOperation& operation) {
    return std::visit(
        []<class Kind>(const Kind& kind) -> MergeKey {
            if constexpr (never_merges<Kind>) {
                return std::monostate{};
            } else if constexpr (NamesProject<Kind>) {
                return kind.id;
            } else if constexpr (NamesMark<Kind>) {
                return kind.id;
            } else {
                static_assert(sizeof(Kind) == 0, "every kind of operation merges by a project, a mark, or never");
            }
        },
        operation);
}

} // namespace

bool operations_merge(const SceneOperation& reference, const SceneOperation& next) {
    if (reference.index() != next.index()) return false;
    const MergeKey key = merge_key(reference);
    if (std::holds_alternative<std::monostate>(key) || key != merge_key(next)) return false;
    if (const auto* edit = std::get_if<EditProject>(&reference))
        return same_edit_target(edit->edit, std::get<EditProject>(next).edit);
    return true;
}

} // namespace corvane::history
