#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include "corvane_base/utf8.hpp"

#include <fmt/format.h>

// Intents on projects, marks, primitives, selection, components and the layer tree.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr std::size_t max_name_bytes = 1024;
constexpr float max_project_side = 16384;
constexpr std::uint32_t max_generated_side = 8192;
constexpr double min_generated_seconds = 0.05;
constexpr double max_generated_seconds = 300;
constexpr double min_generated_fps = 1;
constexpr double max_generated_fps = 240;
constexpr std::uint64_t max_seed = (std::uint64_t{1} << 53) - 1;
constexpr std::size_t max_moved_tree_items = 4096;

/// Projects and components share their naming rule; the tree's rows use their own words.
std::string read_name(const LuaTable& table, std::string_view what) {
    std::string name = read_strict_string(table, "name");
    if (utf8::is_blank(name)) reject(fmt::format("{} name must not be empty", what));
    if (name.size() > max_name_bytes) reject(fmt::format("{} name must not exceed {} bytes", what, max_name_bytes));
    return name;
}

std::string read_project_name(const LuaTable& table) { return read_name(table, "project"); }

ComponentTreeItem read_tree_item(const LuaTable& table, const char* kind_key, const char* id_key) {
    const std::string kind = read_required_string(table, kind_key);
    ComponentTreeItem item{.id = read_required_string(table, id_key)};
    if (item.id.empty()) reject("component tree item handle must not be empty");
    item.kind = parse_word(kind, component_tree_item_kind_words, "component tree item kind");
    return item;
}

ComponentTreeItem read_item(const LuaTable& table) { return read_tree_item(table, "item_kind", "item"); }

ComponentTreeItem read_target(const LuaTable& table) { return read_tree_item(table, "target_kind", "target"); }

DropPlacement read_placement(const LuaTable& table) {
    return read_word(table, "placement", drop_placement_words, "component drop placement");
}

float read_project_side(const LuaTable& table, const char* key, std::string_view label) {
    return read_ranged_f32(table, key, label, 1, max_project_side);
}

Intent decode_create_project_with_size(const LuaTable& table) {
    CreateProjectWithSize create;
    create.name = read_project_name(table);
    create.width = read_project_side(table, "width", "project width");
    create.height = read_project_side(table, "height", "project height");
    return create;
}

Intent decode_generate_project(const LuaTable& table) {
    GenerateProject generate;
    generate.prompt = read_non_blank_text(table, "prompt", "generation prompt");
    generate.name = read_project_name(table);
    generate.width = read_integer_u32(table, "width", 1, max_generated_side);
    generate.height = read_integer_u32(table, "height", 1, max_generated_side);
    generate.duration_seconds =
        read_ranged_f64(table, "duration_seconds", "generation duration", min_generated_seconds, max_generated_seconds);
    generate.frames_per_second =
        read_ranged_f64(table, "frames_per_second", "generation frame rate", min_generated_fps, max_generated_fps);
    generate.seed = read_integer_u64(table, "seed", 0, max_seed);
    return generate;
}

Intent decode_add_primitive(const LuaTable& table) {
    return AddPrimitive{.primitive = read_word(table, "primitive", primitive_words, "primitive"),
                        .name = read_optional_bounded_name(table, "name", "layer name", max_name_bytes)};
}

Intent decode_add_3d_primitive(const LuaTable& table) {
    Add3dPrimitive add;
    add.primitive = read_word(table, "primitive", primitive_3d_words, "3D primitive");
    add.project = read_optional_string(table, "project");
    add.name = read_optional_bounded_name(table, "name", "layer name", max_name_bytes);
    return add;
}

Intent decode_select_project(const LuaTable& table) {
    return SelectProject{.project = read_required_string(table, "project")};
}

Intent decode_select_camera_3d(const LuaTable& table) {
    return SelectCamera3d{.project = read_handle(table, "project")};
}

Intent decode_select_light_3d(const LuaTable& table) {
    SelectLight3d select;
    select.project = read_handle(table, "project");
    select.light = read_handle(table, "light");
    return select;
}

Intent decode_set_project_name(const LuaTable& table) {
    SetProjectName rename;
    rename.project = read_handle(table, "project");
    rename.name = read_project_name(table);
    return rename;
}

Intent decode_set_project_size(const LuaTable& table) {
    SetProjectSize resize;
    resize.project = read_handle(table, "project");
    // Each row sends the other side back as it stands, which may be any that a file holds.
    resize.width = read_finite_f32(table, "width", "project width");
    resize.height = read_finite_f32(table, "height", "project height");
    return resize;
}

Intent decode_set_project_background(const LuaTable& table) {
    SetProjectBackground background;
    background.project = read_handle(table, "project");
    background.kind = read_word_or(table, "kind", background_kind_words, "unknown project background kind");
    background.start = read_colour(table, "start", "project background start");
    background.end = read_colour(table, "end", "project background end");
    background.angle_degrees = read_ranged_f32(table, "angle_degrees", "project background angle", 0, 360);
    return background;
}

Intent decode_select_entity(const LuaTable& table) {
    SelectEntity select;
    select.project = read_required_string(table, "project");
    select.entity = read_required_string(table, "entity");
    return select;
}

Intent decode_select_component_group(const LuaTable& table) {
    SelectComponentGroup select;
    select.project = read_handle(table, "project");
    select.group = read_handle(table, "group");
    return select;
}

Intent decode_toggle_component_selection(const LuaTable& table) {
    ToggleComponentSelection toggle;
    toggle.project = read_handle(table, "project");
    toggle.item = read_item(table);
    return toggle;
}

Intent decode_create_component_group(const LuaTable& table) {
    CreateComponentGroup create;
    create.project = read_handle(table, "project");
    create.parent = read_optional_handle(table, "parent");
    return create;
}

Intent decode_create_component_from_selection(const LuaTable& table) {
    return CreateComponentFromSelection{.name = read_project_name(table)};
}

Intent decode_instantiate_component(const LuaTable& table) {
    InstantiateComponent instantiate;
    instantiate.project = read_handle(table, "project");
    instantiate.component = read_handle(table, "component");
    return instantiate;
}

Intent decode_rename_component_definition(const LuaTable& table) {
    RenameComponentDefinition rename;
    rename.project = read_handle(table, "project");
    rename.component = read_handle(table, "component");
    rename.name = read_project_name(table);
    return rename;
}

template <class Kind>
Intent decode_instance_intent(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    kind.instance = read_handle(table, "instance");
    return kind;
}

Intent decode_capture_component_style_override(const LuaTable& table) {
    CaptureComponentStyleOverride capture;
    capture.project = read_handle(table, "project");
    capture.instance = read_handle(table, "instance");
    capture.entity = read_handle(table, "entity");
    return capture;
}

Intent decode_reset_component_style_override(const LuaTable& table) {
    ResetComponentStyleOverride reset;
    reset.project = read_handle(table, "project");
    reset.instance = read_handle(table, "instance");
    reset.entity = read_optional_handle(table, "entity");
    return reset;
}

Intent decode_move_component_tree_item(const LuaTable& table) {
    MoveComponentTreeItem move;
    move.project = read_handle(table, "project");
    move.item = read_item(table);
    move.target = read_target(table);
    move.placement = read_placement(table);
    return move;
}

std::vector<ComponentTreeItem> read_moved_items(const LuaTable& table) {
    const LuaTable items = read_table(table, "items");
    const std::size_t count = items.raw_length();
    if (count < 1 || count > max_moved_tree_items)
        reject(fmt::format("component tree move needs between 1 and {} items", max_moved_tree_items));
    return items.decode_each([](const LuaTable& item) { return read_tree_item(item, "kind", "id"); });
}

Intent decode_move_component_tree_items(const LuaTable& table) {
    MoveComponentTreeItems move;
    move.project = read_handle(table, "project");
    move.items = read_moved_items(table);
    move.target = read_target(table);
    move.placement = read_placement(table);
    return move;
}

Intent decode_rename_component_tree_item(const LuaTable& table) {
    RenameComponentTreeItem rename;
    rename.project = read_handle(table, "project");
    rename.item = read_item(table);
    rename.name = read_name(table, "component");
    return rename;
}

Intent decode_set_component_tree_item_visibility(const LuaTable& table) {
    SetComponentTreeItemVisibility visibility;
    visibility.project = read_handle(table, "project");
    visibility.item = read_item(table);
    visibility.visible = read_flag(table, "visible");
    return visibility;
}

Intent decode_set_component_tree_item_locked(const LuaTable& table) {
    SetComponentTreeItemLocked lock;
    lock.project = read_handle(table, "project");
    lock.item = read_item(table);
    lock.locked = read_flag(table, "locked");
    return lock;
}

constexpr IntentDecoder decoders[] = {
    plain_intent<CreateProject>(),
    plain_intent<CreateMark>(),
    decoded_intent<CreateProjectWithSize>(decode_create_project_with_size),
    decoded_intent<GenerateProject>(decode_generate_project),
    decoded_intent<AddPrimitive>(decode_add_primitive),
    decoded_intent<Add3dPrimitive>(decode_add_3d_primitive),
    decoded_intent<SelectProject>(decode_select_project),
    decoded_intent<SelectCamera3d>(decode_select_camera_3d),
    decoded_intent<SelectLight3d>(decode_select_light_3d),
    decoded_intent<SetProjectName>(decode_set_project_name),
    decoded_intent<SetProjectSize>(decode_set_project_size),
    decoded_intent<SetProjectBackground>(decode_set_project_background),
    decoded_intent<SelectEntity>(decode_select_entity),
    decoded_intent<SelectComponentGroup>(decode_select_component_group),
    decoded_intent<ToggleComponentSelection>(decode_toggle_component_selection),
    decoded_intent<CreateComponentGroup>(decode_create_component_group),
    decoded_intent<CreateComponentFromSelection>(decode_create_component_from_selection),
    decoded_intent<InstantiateComponent>(decode_instantiate_component),
    decoded_intent<RenameComponentDefinition>(decode_rename_component_definition),
    decoded_intent<DetachComponentInstance>(decode_instance_intent<DetachComponentInstance>),
    decoded_intent<SynchronizeComponentInstance>(decode_instance_intent<SynchronizeComponentInstance>),
    decoded_intent<CaptureComponentStyleOverride>(decode_capture_component_style_override),
    decoded_intent<ResetComponentStyleOverride>(decode_reset_component_style_override),
    decoded_intent<MoveComponentTreeItem>(decode_move_component_tree_item),
    decoded_intent<MoveComponentTreeItems>(decode_move_component_tree_items),
    decoded_intent<RenameComponentTreeItem>(decode_rename_component_tree_item),
    decoded_intent<SetComponentTreeItemVisibility>(decode_set_component_tree_item_visibility),
    decoded_intent<SetComponentTreeItemLocked>(decode_set_component_tree_item_locked),
};

} // namespace

std::span<const IntentDecoder> project_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
