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

/// The keys of a shape's kind table.
int shape_kind_fields(const Shape& shape) { return 2 + int(shape.fill.has_value()) + int(shape.stroke.has_value()); }

void write_shape(TableWriter& table, const Shape& shape, DeferredTables* deferred) {
    table.set("type", "shape");
    if (!deferred) return write_shape_parts(table, shape);
    // The layers panel names each layer's geometry from the layer tree's `detail`, so only the inspector and the
    // tools of the selected layer read the rest here.
    deferred->defer_rest(table, [shape](TableWriter& written, DeferredTables&) { write_shape_parts(written, shape); });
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

/// `id` is the entity's reference string, as its row in `entities` holds it. `children` is the empty list shown by
/// every entity row of the tree, or null for a list of the row's own.
void write_tree_leaf(TableWriter& row, const ui_script::LuaValue& id, const Entity& entity,
                     const ui_script::LuaValue& project, const ui_script::LuaValue* children) {
    row.set("id", id);
    row.set("kind", "entity");
    row.set("name", entity.name);
    row.set("visible", entity.visible);
    row.set("locked", entity.locked);
    row.set("project", project);
    row.set("detail", std::visit(Overloaded{
                                     [](const Shape& shape) { return geometry_kind_word(shape.geometry); },
                                     [](const ImageEntity&) { return std::string_view("image"); },
                                     [](const TextEntity&) { return std::string_view("text"); },
                                 },
                                 entity.kind));
    if (children) {
        row.set("children", *children);
    } else {
        row.set("children", [](TableWriter&) {});
    }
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
    TreeWriter(const Project& project, const ui_script::LuaValue& project_reference, const TreeTables& shown)
        : project_(project), project_reference_(project_reference), shown_(shown),
          visited_groups_(project.groups.size()), visited_entities_(project.entities.size()) {}

    void write(TableWriter& target, HierarchyNode node) {
        if (node.is_entity()) {
            const auto index = project_.entities.index_of(*node.entity());
            if (!index || visited_entities_[*index]) return;
            visited_entities_[*index] = true;
            target.append([&](TableWriter& row) {
                write_tree_leaf(row, entity_reference(row, *index), project_.entities.entry_at(*index).second,
                                project_reference_, shown_.no_children);
            });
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

    /// The reference string of the entity at `index` of the map, pushed above `row`: the one its row in
    /// `entities` holds, which spares writing and storing the same text twice.
    ui_script::LuaValue entity_reference(TableWriter& row, std::size_t index) const {
        if (shown_.entity_rows) {
            const ui_script::LuaValue entity_row =
                shown_.entity_rows->table().element(static_cast<std::int64_t>(index) + 1);
            if (entity_row.is_table()) {
                const ui_script::LuaValue id = entity_row.table().raw("id");
                if (id.is_string()) return id;
            }
        }
        return row.held_text(ReferenceText(project_.entities.entry_at(index).first));
    }

    const Project& project_;
    const ui_script::LuaValue& project_reference_;
    const TreeTables& shown_;
    std::vector<bool> visited_groups_;
    std::vector<bool> visited_entities_;
    std::vector<OpenGroup> open_;
};

} // namespace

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
                   DeferredTables* deferred) {
    // Every row of the layer tree names its project, with this one string.
    const ui_script::LuaValue reference = table.held_text(ReferenceText(id));
    table.set("id", reference);
    table.set("name", project.name);
    table.set("clip_to_bounds", project.clip_to_bounds);
    table.set("entity_count", project.entities.size());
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
    // One default 3D table for the whole project: it is the same for every entity without a 3D state.
    TableWriter default_3d(table.value().state());
    write_entity_3d(default_3d, nullptr);
    // The list stays above the table while the layer tree is written, whose rows repeat its ids.
    TableWriter entities(table.value().state(),
                         static_cast<int>(std::min<std::size_t>(project.entities.size(), 1 << 16)), 0);
    for (const auto& [entity_id, entity] : project.entities) {
        const auto build = [&](TableWriter& row) {
            write_entity(row, entity_id, entity, project, default_3d.value(), deferred);
        };
        if (parts && parts->rows) {
            parts->rows(entities, entity_id, entity, build);
        } else {
            TableWriter row(table.value().state(), 0, entity_row_fields);
            build(row);
            entities.append(row.value());
            entities.drop_values_above();
        }
    }
    entities.drop_values_above();
    table.set("entities", entities.value());
    // Every entity row of the layer tree shows the same empty list of children.
    TableWriter no_children(table.value().state(), 0, 0);
    const TreeTables shown{&entities.value(), &no_children.value()};
    const auto build_hierarchy = [&](TableWriter& list) { write_hierarchy(list, reference, project, shown); };
    if (parts && parts->hierarchy) {
        parts->hierarchy(table, build_hierarchy);
    } else {
        table.set("hierarchy", build_hierarchy);
    }
    table.drop_values_above();
}

void write_entity(TableWriter& table, EntityID id, const Entity& entity, const Project& project,
                  const ui_script::LuaValue& default_3d, DeferredTables* deferred) {
    table.set("id", ReferenceText(id));
    table.set("name", entity.name);
    table.set("visible", entity.visible);
    table.set("locked", entity.locked);
    table.set("z", entity.z);
    const Entity3d* state = project.entities_3d.find(id);
    if (!deferred) {
        table.set_table("transform", entity.transform, write_transform);
        table.set("kind", [&](TableWriter& kind) { write_entity_kind(kind, entity.kind, nullptr); });
        if (state) {
            table.set("three_d", [&](TableWriter& three_d) { write_entity_3d(three_d, state); });
        } else {
            table.set("three_d", default_3d);
        }
        table.set_rows("effects", entity.effects, write_effect);
        return;
    }
    // The layers panel and the tools read every row's names, flags and kind; the transform, a 3D state and the
    // effects only the inspector reads, of the selected layer, and they are written when the row is first read for
    // one of them.
    if (const Shape* shape = entity.shape()) {
        // Made as large as its keys once filled, so that they lie as they would if written at once.
        TableWriter kind(table.value().state(), 0, shape_kind_fields(*shape));
        write_shape(kind, *shape, deferred);
        table.set("kind", kind.value());
        table.drop_values_above();
    } else {
        table.set("kind", [&](TableWriter& kind) { write_entity_kind(kind, entity.kind, deferred); });
    }
    if (state) {
        deferred->defer_rest(table, [transform = entity.transform, state = *state,
                                     effects = entity.effects](TableWriter& row, DeferredTables&) {
            row.set_table("transform", transform, write_transform);
            row.set("three_d", [&](TableWriter& three_d) { write_entity_3d(three_d, &state); });
            row.set_rows("effects", effects, write_effect);
        });
    } else {
        table.set("three_d", default_3d);
        deferred->defer_rest(
            table, [transform = entity.transform, effects = entity.effects](TableWriter& row, DeferredTables&) {
                row.set_table("transform", transform, write_transform);
                row.set_rows("effects", effects, write_effect);
            });
    }
}

void write_entity_kind(TableWriter& table, const EntityKind& kind, DeferredTables* deferred) {
    std::visit(Overloaded{
                   [&](const Shape& shape) { write_shape(table, shape, deferred); },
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

void write_hierarchy(TableWriter& list, const ui_script::LuaValue& project_reference, const Project& project,
                     const TreeTables& shown) {
    TreeWriter tree(project, project_reference, shown);
    for (const HierarchyNode root : project.hierarchy) tree.write(list, root);
    for (const auto& entry : project.groups) tree.write(list, entry.first);
    for (const auto& entry : project.entities) tree.write(list, entry.first);
}

} // namespace corvane::editor::snapshot
