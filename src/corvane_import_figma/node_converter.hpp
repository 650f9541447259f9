#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/import/import_report.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_import_figma/bundle_assets.hpp"
#include "corvane_import_figma/figma_import.hpp"
#include "corvane_json/value.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The nodes of one bundle on their way into a project. Every document group carries no placement of its own:
// each layer takes its node's whole transform, so frames turned or scaled in any way keep their children exact.
namespace corvane::import_figma {

class NodeConverter {
public:
    NodeConverter(const FigmaImportOptions& options, const BundleAssets& assets, IdSource& ids,
                  document::Project& project, document::ImportReport& report);

    /// `node` and what it holds, placed by `parent_space` (its parent's space in the project's), into `out`.
    /// An error when a limit was passed.
    Result<void> convert(json::Value node, const Affine& parent_space, std::vector<document::HierarchyNode>& out);

private:
    struct Shaped;

    void node(json::Value node, const Affine& parent_space, std::vector<document::HierarchyNode>& out,
              std::size_t depth);
    void children(json::Value node, const Affine& space, std::vector<document::HierarchyNode>& out, std::size_t depth);
    /// A frame or group counts as native when nothing was noted about it before its children.
    void frame(json::Value node, const Affine& full, std::vector<document::HierarchyNode>& out, std::size_t depth,
               std::size_t entries_before);
    void group(json::Value node, const Affine& parent_space, std::vector<document::HierarchyNode>& out,
               std::size_t depth, std::size_t entries_before);
    void leaf(json::Value node, const Affine& full, std::vector<document::HierarchyNode>& out);
    void text(json::Value node, const Affine& full, std::vector<document::HierarchyNode>& out);
    /// The shape of a node, placed by `full`; none when it has no drawable geometry.
    std::optional<Shaped> shape_of(json::Value node, const Affine& full);
    /// The fill, stroke, effects and image of a shaped node, as layers.
    void paint_shape(json::Value node, Shaped shaped, std::vector<document::HierarchyNode>& out);
    void add_image(json::Value node, json::Value paint, const Shaped& shaped,
                   std::vector<document::HierarchyNode>& out);
    document::Entity entity_for(json::Value node, document::EntityKind kind, const document::Transform& transform);
    void add_entity(document::Entity entity, std::vector<document::HierarchyNode>& out);
    document::GroupID add_group(document::Group group, std::vector<document::HierarchyNode>& out);
    bool has_font(std::string_view family) const;
    bool take_node();

    void note(document::ImportOutcome outcome, std::string_view code, std::string message);
    /// A drop shadow is drawn from a layer's box, which only a rectangle's outline is.
    void note_boxed_shadows(const std::vector<document::WireEffectInstance>& effects, bool rectangular);

    const FigmaImportOptions& options_;
    const BundleAssets& assets_;
    IdSource& ids_;
    document::Project& project_;
    document::ImportReport& report_;
    std::optional<std::string> current_id_; ///< The node being converted, for the report.
    std::size_t nodes_ = 0;
    std::optional<std::string> failure_;
};

/// A node's own space: its transform relative to the space its parent gives it.
Affine relative_transform(json::Value node);
/// The node's width and height; zero where they are absent.
Vec2 node_size(json::Value node);

} // namespace corvane::import_figma
