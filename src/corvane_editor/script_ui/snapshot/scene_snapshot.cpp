#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor/script_ui/snapshot/reference_text.hpp"
#include "corvane_editor/script_ui/snapshot/value_tables.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_intent/script_words.hpp"

#include <algorithm>
#include <vector>

namespace corvane::editor::snapshot {
namespace {

using namespace document;
using intent::reference_string;

void write_transform(TableWriter& table, const Transform& transform) {
    table.set("x", transform.position.x);
    table.set("y", transform.position.y);
    table.set("scale", transform.scale);
    table.set("rotation", transform.rotation);
    table.set("opacity", transform.opacity);
}

void write_frame(TableWriter& table, const Frame& frame) {
    table.set("min_x", frame.min.x);
    table.set("min_y", frame.min.y);
    table.set("max_x", frame.max.x);
    table.set("max_y", frame.max.y);
}

void write_font(TableWriter& table, const FontAsset& font) {
    table.set("id", intent::format_content_id(font.id));
    table.set("family", font.family);
    table.set("weight", font.weight);
    table.set("style", font_style_words.text(font.style));
}

void write_stroke_keys(TableWriter& table, const WireStroke& stroke) {
    write_color(table, stroke.color);
    table.set("width", stroke.width);
    table.set("alignment", stroke_alignment_words.text(stroke.alignment));
    table.set("cap", stroke_cap_words.text(stroke.cap));
    table.set("join", stroke_join_words.text(stroke.join));
    table.set("miter_limit", stroke.miter_limit);
    table.set_list("dash_pattern", stroke.dash_pattern);
    table.set("dash_offset", stroke.dash_offset);
}

void write_shape_parts(TableWriter& table, const Shape& shape) {
    table.set_table("geometry", shape.geometry, write_geometry);
    if (shape.fill) table.set("fill", [&](TableWriter& fill) { write_fill(fill, *shape.fill, shape.geometry); });
    table.set_table("stroke", shape.stroke, write_stroke_keys);
}

void write_shape(TableWriter& table, const Shape& shape) {
    table.set("type", "shape");
    write_shape_parts(table, shape);
}

void write_image(TableWriter& table, const ImageEntity& image) {
    table.set("type", "image");
    table.set("format", intent::script_image_format_words.text(image.format));
    table.set_table("intrinsic_size", image.intrinsic_size, write_size);
    table.set_table("display_size", image.display_size, write_size);
    table.set("opacity", image.opacity);
}

void write_text(TableWriter& table, const TextEntity& text) {
    const TextStyle& style = text.style;
    table.set("type", "text");
    table.set("content", text.content);
    table.set("font_family", style.font_family);
    table.set("font_weight", style.font_weight);
    table.set("font_style", font_style_words.text(style.font_style));
    table.set("font_size", style.font_size);
    table.set("line_height", style.line_height);
    table.set("letter_spacing", style.letter_spacing);
    table.set("alignment", text_alignment_words.text(style.alignment));
    table.set_table("color", style.fill, write_color);
    table.set_table("stroke", style.stroke, [](TableWriter& stroke, const WireStroke& source) {
        write_color(stroke, source.color);
        stroke.set("width", source.width);
    });
    table.set("sizing", text_sizing_words.text(text.sizing));
    table.set("fit_content", text.sizing == TextSizing::FitContent);
    table.set_table("display_size", text.display_size, write_size);
    table.set("opacity", style.opacity);
}

void write_mask(TableWriter& table, const GroupMask& mask) {
    table.set("id", reference_string(mask.id));
    table.set("kind", mask_mode_words.text(mask.kind));
    table.set_table("geometry", mask.geometry, write_geometry);
    table.set("transform", [&](TableWriter& transform) {
        transform.set("x", mask.transform.position.x);
        transform.set("y", mask.transform.position.y);
        transform.set("scale", mask.transform.scale);
        transform.set("rotation", mask.transform.rotation);
    });
    table.set("opacity", mask.opacity);
}

std::size_t instance_count_of(const Project& project, ComponentID component) {
    std::size_t count = 0;
    for (const auto& [id, instance] : *project.component_instances)
        if (instance.component == component) ++count;
    return count;
}

void write_override(TableWriter& table, EntityID content_entity, const ComponentStyleOverride& style,
                    const ComponentInstance& instance, const Project& project) {
    if (const EntityID* mapped = instance.mapping.entities.find(content_entity)) {
        table.set("entity", reference_string(*mapped));
        const Entity* entity = project.entities.find(*mapped);
        table.set("name", entity ? std::string_view(entity->name) : std::string_view("Layer"));
    }
    table.set("fill", style.fill.has_value());
    table.set("stroke", style.stroke.has_value());
    table.set("opacity", style.opacity);
}

std::string_view entity_detail(const Entity& entity) {
    return std::visit(Overloaded{
                          [](const Shape& shape) { return geometry_kind_word(shape.geometry); },
                          [](const ImageEntity&) { return std::string_view("image"); },
                          [](const TextEntity&) { return std::string_view("text"); },
                      },
                      entity.kind);
}

void write_tree_leaf(TableWriter& row, EntityID id, const Entity& entity, const ui_script::LuaValue& project) {
    row.set("id", ReferenceText(id));
    row.set("kind", "entity");
    row.set("name", entity.name);
    row.set("visible", entity.visible);
    row.set("locked", entity.locked);
    row.set("project", project);
    row.set("detail", entity_detail(entity));
    row.set("children", [](TableWriter&) {});
}

void write_group_row_head(TableWriter& row, GroupID id, const Group& group, const ui_script::LuaValue& project) {
    row.set("id", ReferenceText(id));
    row.set("kind", "group");
    row.set("name", group.name);
    row.set("visible", group.visible);
    row.set("locked", group.locked);
    row.set("project", project);
    write_group_role(row, group.role);
}

/// Writes the rows of the trees under `roots` into `target`. Each open group keeps its row and its child list on
/// the Lua stack until its last child is written.
class TreeWriter {
public:
    TreeWriter(const Project& project, const ui_script::LuaValue& project_reference)
        : project_(project), project_reference_(project_reference), visited_groups_(project.groups.size()),
          visited_entities_(project.entities.size()) {}

    void write(TableWriter& target, HierarchyNode node) {
        if (node.is_entity()) {
            const auto index = project_.entities.index_of(*node.entity());
            if (!index || visited_entities_[*index]) return;
            visited_entities_[*index] = true;
            const auto& [id, entity] = project_.entities.entry_at(*index);
            target.append([&](TableWriter& row) { write_tree_leaf(row, id, entity, project_reference_); });
            return;
        }
        if (!open_group(target.value().state(), *node.group())) return;
        while (!open_.empty()) {
            OpenGroup& top = open_.back();
            if (top.next_child < top.group->children.size()) {
                const HierarchyNode child = top.group->children[top.next_child++];
                if (child.is_entity()) {
                    write(top.children, child);
                } else {
                    open_group(target.value().state(), *child.group());
                }
                continue;
            }
            top.row.set("children", top.children.value());
            TableWriter& parent = open_.size() >= 2 ? open_[open_.size() - 2].children : target;
            parent.append(top.row.value());
            open_.pop_back();
            parent.drop_values_above();
        }
    }

private:
    struct OpenGroup {
        const Group* group;
        TableWriter row;
        TableWriter children;
        std::size_t next_child = 0;
    };

    bool open_group(lua_State* lua, GroupID id) {
        const auto index = project_.groups.index_of(id);
        if (!index || visited_groups_[*index]) return false;
        visited_groups_[*index] = true;
        const Group& group = project_.groups.entry_at(*index).second;
        TableWriter row(lua);
        write_group_row_head(row, id, group, project_reference_);
        open_.push_back({&group, row, TableWriter(lua)});
        return true;
    }

    const Project& project_;
    const ui_script::LuaValue& project_reference_;
    std::vector<bool> visited_groups_;
    std::vector<bool> visited_entities_;
    std::vector<OpenGroup> open_;
};

/// A project's entities in map order, each row written when first read.
class EntityRows final : public ui_script::LazyRows {
public:
    explicit EntityRows(std::shared_ptr<const Project> project) : project_(std::move(project)) {}
    std::size_t size() const override { return project_->entities.size(); }
    void write(TableWriter& row, std::size_t index) const override {
        const auto& [id, entity] = project_->entities.entry_at(index);
        write_entity(row, id, entity, *project_);
    }
    std::optional<std::size_t> find(std::string_view id) const override {
        const auto entity = intent::parse_reference<EntityID>(id);
        return entity ? project_->entities.index_of(*entity) : std::nullopt;
    }

private:
    std::shared_ptr<const Project> project_;
};

/// The layer tree of a project flattened into the rows of the layers panel.
class LayerRows final : public ui_script::LazyRows {
public:
    explicit LayerRows(std::shared_ptr<const Project> project)
        : project_(std::move(project)), row_of_entity_(project_->entities.size(), no_row),
          row_of_group_(project_->groups.size(), no_row) {
        flatten(tree_in_walk_order());
    }

    std::size_t size() const override { return rows_.size(); }

    void write(TableWriter& row, std::size_t index) const override {
        const Row& shown = rows_[index];
        row.set("id", ReferenceText(shown.node));
        if (const auto entity = shown.node.entity()) {
            const Entity& found = project_->entities.at(*entity);
            row.set("kind", "entity");
            row.set("name", found.name);
            row.set("detail", entity_detail(found));
            row.set("visible", found.visible);
            row.set("locked", found.locked);
        } else {
            const Group& found = project_->groups.at(*shown.node.group());
            row.set("kind", "group");
            row.set("name", found.name);
            row.set("visible", found.visible);
            row.set("locked", found.locked);
        }
        row.set("depth", shown.depth);
        row.set("child_count", shown.child_count);
        row.set("descendants", shown.descendants);
        row.set("last", shown.last);
        std::vector<bool> guides(shown.depth - 1);
        for (std::uint32_t parent = shown.parent; parent != no_row; parent = rows_[parent].parent)
            guides[rows_[parent].depth - 1] = !rows_[parent].last;
        row.set_list("guides", guides);
    }

    std::optional<std::size_t> find(std::string_view id) const override {
        if (const auto entity = intent::parse_reference<EntityID>(id))
            return shown_row(row_of_entity_, project_->entities.index_of(*entity));
        if (const auto group = intent::parse_reference<GroupID>(id))
            return shown_row(row_of_group_, project_->groups.index_of(*group));
        return std::nullopt;
    }

private:
    static constexpr std::uint32_t no_row = UINT32_MAX;

    struct Row {
        HierarchyNode node;
        std::uint32_t depth = 1;
        std::uint32_t parent = no_row;
        std::uint32_t child_count = 0;
        std::uint32_t descendants = 0;
        bool last = false;
    };
    /// A node of the tree as the layer tree's walk reaches it, its children in stored order.
    struct Node {
        HierarchyNode node;
        std::vector<std::uint32_t> children;
    };
    struct Tree {
        std::vector<Node> nodes;
        std::vector<std::uint32_t> top;
    };

    static std::optional<std::size_t> shown_row(const std::vector<std::uint32_t>& rows,
                                                std::optional<std::size_t> index) {
        if (!index || rows[*index] == no_row) return std::nullopt;
        return rows[*index];
    }

    /// The nodes that the layer tree writes, each once: the roots, then the groups and the entities that no root
    /// reaches. A node naming nothing is left out.
    Tree tree_in_walk_order() const {
        const Project& project = *project_;
        Tree tree;
        std::vector<bool> visited_groups(project.groups.size());
        std::vector<bool> visited_entities(project.entities.size());
        // Adds the node to `list` when it is new, and gives its place.
        const auto meet = [&](HierarchyNode node, std::vector<std::uint32_t>& list) -> std::optional<std::uint32_t> {
            const auto index =
                node.is_entity() ? project.entities.index_of(*node.entity()) : project.groups.index_of(*node.group());
            std::vector<bool>& visited = node.is_entity() ? visited_entities : visited_groups;
            if (!index || visited[*index]) return std::nullopt;
            visited[*index] = true;
            const auto place = static_cast<std::uint32_t>(tree.nodes.size());
            tree.nodes.push_back({node, {}});
            list.push_back(place);
            return place;
        };
        struct Open {
            std::uint32_t node;
            const Group* group;
            std::size_t next_child = 0;
        };
        std::vector<Open> open;
        const auto walk = [&](HierarchyNode start) {
            const auto placed = meet(start, tree.top);
            if (!placed || start.is_entity()) return;
            open.push_back({*placed, &project.groups.at(*start.group())});
            while (!open.empty()) {
                Open& top = open.back();
                if (top.next_child == top.group->children.size()) {
                    open.pop_back();
                    continue;
                }
                const HierarchyNode child = top.group->children[top.next_child++];
                const std::uint32_t parent = top.node;
                std::vector<std::uint32_t> children = std::move(tree.nodes[parent].children);
                const auto child_place = meet(child, children);
                tree.nodes[parent].children = std::move(children);
                if (child_place && !child.is_entity())
                    open.push_back({*child_place, &project.groups.at(*child.group())});
            }
        };
        for (const HierarchyNode root : project.hierarchy) walk(root);
        for (const auto& entry : project.groups) walk(entry.first);
        for (const auto& entry : project.entities) walk(entry.first);
        return tree;
    }

    /// Depth first, the last child of each node first.
    void flatten(const Tree& tree) {
        rows_.reserve(tree.nodes.size());
        struct Level {
            const std::vector<std::uint32_t>* list;
            std::size_t remaining;
            std::uint32_t row; ///< The row whose children these are; `no_row` at the top.
        };
        std::vector<Level> levels{{&tree.top, tree.top.size(), no_row}};
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.remaining == 0) {
                if (level.row != no_row)
                    rows_[level.row].descendants = static_cast<std::uint32_t>(rows_.size()) - level.row - 1;
                levels.pop_back();
                continue;
            }
            const std::uint32_t place = (*level.list)[--level.remaining];
            const Node& node = tree.nodes[place];
            const auto row = static_cast<std::uint32_t>(rows_.size());
            const std::uint32_t depth = level.row == no_row ? 1 : rows_[level.row].depth + 1;
            rows_.push_back({node.node, depth, level.row, static_cast<std::uint32_t>(node.children.size()), 0,
                             level.remaining == 0});
            if (const auto entity = node.node.entity()) {
                row_of_entity_[*project_->entities.index_of(*entity)] = row;
            } else {
                row_of_group_[*project_->groups.index_of(*node.node.group())] = row;
            }
            if (!node.children.empty()) levels.push_back({&node.children, node.children.size(), row});
        }
    }

    std::shared_ptr<const Project> project_;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> row_of_entity_;
    std::vector<std::uint32_t> row_of_group_;
};

} // namespace

std::shared_ptr<const ui_script::LazyRows> layer_rows(std::shared_ptr<const Project> project) {
    return std::make_shared<const LayerRows>(std::move(project));
}

bool same_hierarchy_rows(const Project& a, const Project& b) {
    if (a.hierarchy != b.hierarchy || !a.groups.equal_in_order(b.groups) || a.entities.size() != b.entities.size())
        return false;
    for (std::size_t index = 0; index < a.entities.size(); ++index) {
        const auto& [id_a, entity_a] = a.entities.entry_at(index);
        const auto& [id_b, entity_b] = b.entities.entry_at(index);
        if (id_a != id_b || entity_a.name != entity_b.name || entity_a.visible != entity_b.visible ||
            entity_a.locked != entity_b.locked || entity_a.kind.index() != entity_b.kind.index())
            return false;
        const auto* shape_a = entity_a.shape();
        const auto* shape_b = entity_b.shape();
        if (shape_a && shape_a->geometry.index() != shape_b->geometry.index()) return false;
    }
    return true;
}

bool project_has_3d(const Project& project) { return project.camera_3d.enabled && !project.entities_3d.empty(); }

std::optional<std::string> project_reference_if_present(const Scene& scene, ProjectID id) {
    if (!scene.projects.contains(id)) return std::nullopt;
    return reference_string(id);
}

void write_scene(TableWriter& scene, const Scene& source) {
    scene.set_rows("projects", source.projects,
                   [](TableWriter& table, const auto& entry) { write_project(table, entry.first, entry.second); });
    scene.set("marks", [&](TableWriter& list) { write_marks(list, source.marks); });
}

void write_marks(TableWriter& list, const MarkMap& marks) {
    for (const auto& [id, mark] : marks)
        list.append([&](TableWriter& row) {
            row.set("id", reference_string(id));
            row.set("name", mark.name);
            row.set("x", mark.position.x);
            row.set("y", mark.position.y);
            row.set("size", mark.size);
        });
}

void write_project(TableWriter& table, ProjectID id, const Project& project, const ProjectPartWriters* parts,
                   DeferredTables* deferred, std::shared_ptr<const Project> shared) {
    // Every row of the layer tree names its project, with this one string.
    const ui_script::LuaValue reference = table.held_text(ReferenceText(id));
    table.set("id", reference);
    table.set("name", project.name);
    table.set("clip_to_bounds", project.clip_to_bounds);
    table.set("entity_count", project.entities.size());
    table.set("text_count", std::ranges::count_if(project.entities, [](const auto& entry) {
                  return std::holds_alternative<TextEntity>(entry.second.kind);
              }));
    table.set("has_3d", project_has_3d(project));
    table.set_table("background_color", project.background_color, write_color);
    table.set("background", [&](TableWriter& background) { write_background_summary(background, project); });
    table.set_table("frame", project.frame, write_frame);
    table.set_table("camera_3d", project.camera_3d, write_camera_3d);
    table.set_table("render_settings_3d", project.render_settings_3d, write_render_settings_3d);
    table.set_table("lights_3d", project.lights_3d, write_light_list);
    table.set("components", [&](TableWriter& list) { write_component_list(list, project); });
    table.set_rows("fonts", project.fonts, write_font);
    table.set("component_instances", [&](TableWriter& list) { write_component_instance_list(list, project); });
    table.set_rows("groups", project.groups,
                   [](TableWriter& row, const auto& entry) { write_group(row, entry.first, entry.second); });
    if (!deferred) {
        // One default 3D table for the whole project: it is the same for every entity without a 3D state.
        TableWriter default_3d(table.value().state());
        write_entity_3d(default_3d, nullptr);
        table.set("entities", [&](TableWriter& list) {
            for (const auto& [entity_id, entity] : project.entities)
                list.append(
                    [&](TableWriter& row) { write_entity(row, entity_id, entity, project, &default_3d.value()); });
        });
        table.set("hierarchy", [&](TableWriter& list) { write_hierarchy(list, reference, project); });
        // Its rows repeat their ancestors' guides, which would make a deep tree's rows written at once quadratic.
        table.set("layers", ui_script::push_lazy_list(table.value().state(),
                                                      layer_rows(std::make_shared<const Project>(project))));
        table.drop_values_above();
        return;
    }
    // A large project is shown a few rows at a time: the selected layer to the inspector, the rows in view to the
    // layers panel. What a frame does not read is never written.
    if (!shared) shared = std::make_shared<const Project>(project);
    lua_State* lua = table.value().state();
    // About what the copy holds: its entities, and a clip each, as animated layers have.
    constexpr std::size_t bytes_per_layer = sizeof(Entity) + sizeof(AnimationClip);
    ui_script::pace_collection(lua, (project.entities.size() + project.timeline->clips.size()) * bytes_per_layer);
    table.set("entities", ui_script::push_lazy_list(lua, std::make_shared<const EntityRows>(shared)));
    table.drop_values_above();
    deferred->set(table, "hierarchy", [shared, id](TableWriter& list, DeferredTables&) {
        // The rows repeat one string, which stays below them while the walk pops what it wrote.
        const ui_script::LuaValue shown_reference = list.held_text(ReferenceText(id));
        TableWriter roots(list.value().state());
        write_hierarchy(roots, shown_reference, *shared);
        const std::size_t count = roots.value().table().raw_length();
        for (std::size_t index = 1; index <= count; ++index)
            list.append(roots.value().table().element(static_cast<std::int64_t>(index)));
        list.drop_values_above();
    });
    const auto push_layers = [&] { return ui_script::push_lazy_list(lua, layer_rows(shared)); };
    if (parts && parts->layers) {
        parts->layers(table, push_layers);
    } else {
        table.set("layers", push_layers());
    }
    table.drop_values_above();
}

void write_entity(TableWriter& table, EntityID id, const Entity& entity, const Project& project,
                  const ui_script::LuaValue* default_3d) {
    table.set("id", ReferenceText(id));
    table.set("name", entity.name);
    table.set("visible", entity.visible);
    table.set("locked", entity.locked);
    table.set("z", entity.z);
    table.set_table("transform", entity.transform, write_transform);
    table.set("kind", [&](TableWriter& kind) { write_entity_kind(kind, entity.kind); });
    const Entity3d* state = project.entities_3d.find(id);
    if (state || !default_3d) {
        table.set("three_d", [&](TableWriter& three_d) { write_entity_3d(three_d, state); });
    } else {
        table.set("three_d", *default_3d);
    }
    table.set_rows("effects", entity.effects, write_effect);
}

void write_entity_kind(TableWriter& table, const EntityKind& kind) {
    std::visit(Overloaded{
                   [&](const Shape& shape) { write_shape(table, shape); },
                   [&](const ImageEntity& image) { write_image(table, image); },
                   [&](const TextEntity& text) { write_text(table, text); },
               },
               kind);
}
void write_effect(TableWriter& table, const WireEffectInstance& instance) {
    table.set("id", reference_string(instance.id));
    table.set("type", effect_kind_words.text(kind_of(instance.effect)));
    std::visit(Overloaded{
                   [&](const GlowEffect& glow) {
                       table.set("radius", glow.radius);
                       table.set("intensity", glow.intensity);
                       table.set_table("color", glow.color, write_color);
                   },
                   [&](const DropShadowEffect& shadow) {
                       table.set("offset_x", shadow.offset.x);
                       table.set("offset_y", shadow.offset.y);
                       table.set("blur_radius", shadow.blur_radius);
                       table.set("spread", shadow.spread);
                       table.set_table("color", shadow.color, write_color);
                   },
                   [&](const LayerBlurEffect& blur) { table.set("radius", blur.radius); },
                   [&](const BackgroundBlurEffect& blur) { table.set("radius", blur.radius); },
                   [&](const GlassEffect& glass) {
                       table.set("blur_radius", glass.blur_radius);
                       table.set("refraction", glass.refraction);
                       table.set("dispersion", glass.dispersion);
                       table.set_table("tint", glass.tint, write_color);
                   },
                   [&](const DisplacementEffect& displacement) {
                       table.set("amount_x", displacement.amount.x);
                       table.set("amount_y", displacement.amount.y);
                   },
                   [&](const BulgeEffect& bulge) {
                       table.set("center_x", bulge.center.x);
                       table.set("center_y", bulge.center.y);
                       table.set("radius", bulge.radius);
                       table.set("strength", bulge.strength);
                   },
               },
               instance.effect);
}

void write_group(TableWriter& table, GroupID id, const Group& group) {
    table.set("id", reference_string(id));
    table.set("name", group.name);
    table.set_table("transform", group.transform, write_transform);
    table.set_rows("masks", group.masks, write_mask);
}

void write_group_role(TableWriter& table, const GroupRole& role) {
    if (const auto* units = std::get_if<TextMotionUnits>(&role)) {
        table.set("role", "text_motion_units");
        table.set("text_motion_eligible", true);
        table.set("text_motion_source", reference_string(units->source_entity));
        table.set("text_motion_target", text_motion_granularity_words.text(units->granularity));
    } else {
        table.set("role", "normal");
        table.set("text_motion_eligible", false);
    }
}

void write_component_list(TableWriter& list, const Project& project) {
    for (const auto& [id, component] : *project.components)
        list.append([&](TableWriter& row) {
            row.set("id", reference_string(id));
            row.set("name", component.name);
            row.set("root_count", component.content.roots.size());
            row.set("entity_count", component.content.entities.size());
            row.set("group_count", component.content.groups.size());
            row.set("animation_count", component.content.animations.size());
            row.set("instance_count", instance_count_of(project, id));
        });
}

void write_component_instance_list(TableWriter& list, const Project& project) {
    for (const auto& [id, instance] : *project.component_instances)
        list.append([&](TableWriter& row) {
            row.set("id", reference_string(id));
            row.set("component", reference_string(instance.component));
            if (const ComponentDefinition* definition = project.components->find(instance.component))
                row.set("component_name", definition->name);
            row.set("root_group", reference_string(instance.root_group));
            row.set("state", "linked");
            row.set("override_count", instance.style_overrides.size());
            row.set("overrides", [&](TableWriter& overrides) {
                for (const auto& [entity, style] : instance.style_overrides)
                    overrides.append(
                        [&](TableWriter& entry) { write_override(entry, entity, style, instance, project); });
            });
        });
}

void write_hierarchy(TableWriter& list, const ui_script::LuaValue& project_reference, const Project& project) {
    TreeWriter tree(project, project_reference);
    for (const HierarchyNode root : project.hierarchy) tree.write(list, root);
    for (const auto& entry : project.groups) tree.write(list, entry.first);
    for (const auto& entry : project.entities) tree.write(list, entry.first);
}

} // namespace corvane::editor::snapshot
