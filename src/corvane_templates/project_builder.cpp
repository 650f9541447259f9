#include "corvane_templates/project_builder.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_document/fragment/component_edit.hpp"
#include "corvane_document/fragment/component_error.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace corvane::templates {

using namespace document;

namespace {

constexpr float line_height_factor = 1.08f;

// Where a keyframe sorts: its position kept to the clip, a position that is no number counting as the start.
float sort_position(float position) { return std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f; }

PropertyTrack build_track(const TrackSpec& wanted, IdSource& ids) {
    PropertyTrack track{.id = ids.next<TrackID>(), .property = wanted.property, .blend = wanted.blend};
    for (const Key& key : wanted.keys)
        track.keyframes.push_back(
            {.id = ids.next<KeyframeID>(), .position = key.position, .value = key.value, .easing = wanted.easing});
    std::ranges::stable_sort(track.keyframes, {}, [](const Keyframe& key) { return sort_position(key.position); });
    return track;
}

} // namespace

TrackSpec track(AnimatedProperty property, TrackBlend blend, std::initializer_list<Key> keys, Easing easing) {
    return {.property = property, .blend = blend, .keys = keys, .easing = easing};
}

std::vector<TrackSpec> pop_in() {
    return {track(PropertyKind::Scale, TrackBlend::Multiply, {{0, 0.25f}, {0.72f, 1.08f}, {1, 1.0f}}),
            track(PropertyKind::Opacity, TrackBlend::Multiply, {{0, 0.0f}, {0.3f, 1.0f}, {1, 1.0f}})};
}

std::vector<TrackSpec> pulse() {
    return {track(PropertyKind::Scale, TrackBlend::Multiply, {{0, 1.0f}, {0.5f, 1.06f}, {1, 1.0f}})};
}

std::vector<TrackSpec> fade_in() {
    return {track(PropertyKind::Opacity, TrackBlend::Multiply, {{0, 0.0f}, {1, 1.0f}})};
}

std::vector<TrackSpec> fade_out() {
    return {track(PropertyKind::Opacity, TrackBlend::Multiply, {{0, 1.0f}, {1, 0.0f}})};
}

std::vector<TrackSpec> rise(float offset) {
    return {track(PropertyKind::PositionY, TrackBlend::Add, {{0, offset}, {1, 0.0f}})};
}

std::vector<TrackSpec> slide_x(float offset) {
    return {track(PropertyKind::PositionX, TrackBlend::Add, {{0, offset}, {1, 0.0f}})};
}

SharedBytes placeholder_png() {
    // Signature, IHDR (1 x 1, 8-bit RGBA), IDAT with the zlib stream of the one scanline 00 FF 00 00 FF, IEND.
    static constexpr std::array<std::uint8_t, 70> png{
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
        0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    static const SharedBytes bytes = SharedBytes::of_static(png);
    return bytes;
}

ProjectBuilder::ProjectBuilder(std::string name, Size canvas, IdSource& ids)
    : project_(new_project(std::move(name), Frame{{0, 0}, {canvas.width, canvas.height}})), ids_(&ids) {}

ProjectBuilder& ProjectBuilder::background(Color color) {
    project_.background_color = color;
    return *this;
}

ProjectBuilder& ProjectBuilder::duration(double seconds) {
    project_.timeline.edit().settings.duration_seconds = seconds;
    return *this;
}

ProjectBuilder& ProjectBuilder::frame_rate(double frames_per_second) {
    project_.timeline.edit().settings.frames_per_second = frames_per_second;
    return *this;
}

ProjectBuilder& ProjectBuilder::add_entity(std::string name, Position at, EntityKind kind) {
    const EntityID id = ids_->next<EntityID>();
    Entity entity{.name = name, .transform = {.position = at}, .z = next_z_++, .kind = std::move(kind)};
    project_.entities.insert(id, std::move(entity));
    project_.hierarchy.push_back(id);
    entities_[name] = id;
    layers_[std::move(name)] = id;
    last_layer_ = id;
    return *this;
}

ProjectBuilder& ProjectBuilder::shape(std::string name, Position at, ShapeGeometry geometry,
                                      std::optional<Color> fill) {
    Shape shape{.geometry = std::move(geometry)};
    if (fill) shape.fill = WireFill{.color = *fill, .paint = SolidPaint{}};
    return add_entity(std::move(name), at, std::move(shape));
}

ProjectBuilder& ProjectBuilder::rectangle(std::string name, Position at, Size size, float corner_radius, Color fill) {
    return shape(std::move(name), at, RectangleGeometry{.size = size, .corner_radius = corner_radius}, fill);
}

ProjectBuilder& ProjectBuilder::ellipse(std::string name, Position at, Size size, Color fill) {
    return shape(std::move(name), at, EllipseGeometry{.size = size}, fill);
}

ProjectBuilder& ProjectBuilder::gradient_rectangle(std::string name, Position at, Size size, float corner_radius,
                                                   Color from, Color to) {
    const std::array<GradientStop, 2> given{GradientStop{0, from}, GradientStop{1, to}};
    auto stops = gradient_stops_from_slice(given);
    invariant(stops.has_value(), "valid built-in gradient stop");
    FillPaint paint = LinearGradient{.start = {0, 0}, .end = {size.width, size.height}, .stops = std::move(*stops)};
    invariant(validate_fill_paint(paint).has_value(), "valid built-in gradient");
    Shape shape{.geometry = RectangleGeometry{.size = size, .corner_radius = corner_radius},
                .fill = WireFill{.color = opaque_white, .paint = std::move(paint)}};
    return add_entity(std::move(name), at, std::move(shape));
}

ProjectBuilder& ProjectBuilder::text(std::string name, Position at, std::string content, float font_size, Size box,
                                     Color fill) {
    TextEntity text{.content = std::move(content),
                    .style = {.font_family = "Roboto",
                              .font_weight = 400,
                              .font_size = font_size,
                              .line_height = line_height_factor * font_size,
                              .fill = fill},
                    .sizing = TextSizing::Fixed,
                    .display_size = box};
    return add_entity(std::move(name), at, std::move(text));
}

ProjectBuilder& ProjectBuilder::image(std::string name, Position at, SharedBytes bytes, ImageFormat format,
                                      Size intrinsic, Size display) {
    ImageEntity image{
        .bytes = std::move(bytes), .format = format, .intrinsic_size = intrinsic, .display_size = display};
    return add_entity(std::move(name), at, std::move(image));
}

ProjectBuilder& ProjectBuilder::media_placeholder(std::string name, Position at, Size display) {
    return image(std::move(name), at, placeholder_png(), ImageFormat::Png, {1, 1}, display);
}

Entity& ProjectBuilder::last_entity() {
    invariant(last_layer_ && last_layer_->is_entity(), "builder modifier follows an entity");
    Entity* entity = project_.entities.find(*last_layer_->entity());
    invariant(entity != nullptr, "builder shape exists");
    return *entity;
}

ProjectBuilder& ProjectBuilder::stroke(Color color, float width) {
    Shape* shape = last_entity().shape();
    invariant(shape != nullptr, "builder stroke target is a shape");
    shape->stroke = WireStroke{.color = color, .width = width};
    return *this;
}

ProjectBuilder& ProjectBuilder::opacity(float opacity) {
    invariant(last_layer_.has_value(), "builder modifier follows a layer");
    if (last_layer_->is_group())
        project_.groups.find(*last_layer_->group())->transform.opacity = opacity;
    else
        last_entity().transform.opacity = opacity;
    return *this;
}

ProjectBuilder& ProjectBuilder::rotation(float radians) {
    invariant(last_layer_.has_value(), "builder modifier follows a layer");
    if (last_layer_->is_group())
        project_.groups.find(*last_layer_->group())->transform.rotation = radians;
    else
        last_entity().transform.rotation = radians;
    return *this;
}

ProjectBuilder& ProjectBuilder::text_weight(std::uint16_t weight) {
    TextEntity* text = last_entity().text();
    invariant(text != nullptr, "builder text style follows a text");
    text->style.font_weight = weight;
    return *this;
}

ProjectBuilder& ProjectBuilder::text_alignment(TextAlignment alignment) {
    TextEntity* text = last_entity().text();
    invariant(text != nullptr, "builder text style follows a text");
    text->style.alignment = alignment;
    return *this;
}

ProjectBuilder& ProjectBuilder::letter_spacing(float spacing) {
    TextEntity* text = last_entity().text();
    invariant(text != nullptr, "builder text style follows a text");
    text->style.letter_spacing = spacing;
    return *this;
}

ProjectBuilder& ProjectBuilder::effect(Effect effect) {
    invariant(validate_effect(effect).has_value(), "valid built-in effect");
    last_entity().effects.push_back({.id = ids_->next<EffectID>(), .effect = std::move(effect)});
    return *this;
}

ProjectBuilder& ProjectBuilder::fill_paint(FillPaint paint) {
    Shape* shape = last_entity().shape();
    invariant(shape != nullptr, "builder fill follows a shape");
    invariant(validate_fill_paint(paint).has_value(), "valid built-in paint");
    const bool solid = std::holds_alternative<SolidPaint>(paint);
    const Color color = solid && shape->fill ? shape->fill->color : opaque_white;
    shape->fill = WireFill{.color = color, .paint = std::move(paint)};
    return *this;
}

ProjectBuilder& ProjectBuilder::three_d(Entity3d state) {
    invariant(validate_entity_3d(state).has_value(), "valid built-in 3D state");
    const EntityID id = *last_layer_->entity();
    invariant(entity_accepts_3d_state(last_entity().kind, state), "builder 3D state suits its entity");
    project_.entities_3d.insert(id, std::move(state));
    return *this;
}

ProjectBuilder& ProjectBuilder::edit_last(const std::function<void(Entity&)>& edit) {
    edit(last_entity());
    return *this;
}

ProjectBuilder& ProjectBuilder::edit_last_group(const std::function<void(Group&)>& edit) {
    invariant(last_layer_ && last_layer_->is_group(), "builder group edit follows a group");
    edit(*project_.groups.find(*last_layer_->group()));
    return *this;
}

ProjectBuilder& ProjectBuilder::group(std::string name, std::initializer_list<std::string_view> children) {
    Group group{.name = name};
    for (std::string_view child : children) {
        const HierarchyNode member = node(child);
        const auto at = std::ranges::find(project_.hierarchy, member);
        invariant(at != project_.hierarchy.end(), "builder group children lie at the top level");
        project_.hierarchy.erase(at);
        group.children.push_back(member);
    }
    const GroupID id = ids_->next<GroupID>();
    project_.groups.insert(id, std::move(group));
    project_.hierarchy.push_back(id);
    groups_[name] = id;
    layers_[std::move(name)] = id;
    last_layer_ = id;
    return *this;
}

ProjectBuilder& ProjectBuilder::mask(MaskMode kind, ShapeGeometry geometry, Transform transform, float opacity) {
    invariant(last_layer_ && last_layer_->is_group(), "builder mask follows a group");
    auto mask = new_group_mask(ids_->next<MaskID>(), kind, std::move(geometry), transform, opacity);
    invariant(mask.has_value(), "valid built-in mask");
    last_mask_ = mask->id;
    project_.groups.find(*last_layer_->group())->masks.push_back(std::move(*mask));
    return *this;
}

ProjectBuilder& ProjectBuilder::camera_3d(Camera3d camera, RenderSettings3d settings) {
    invariant(validate_camera_3d(camera).has_value(), "valid built-in camera");
    invariant(validate_render_settings_3d(settings).has_value(), "valid built-in 3D settings");
    project_.camera_3d = camera;
    project_.render_settings_3d = settings;
    return *this;
}

ProjectBuilder& ProjectBuilder::light(Light3d light) {
    invariant(validate_light_3d(light).has_value(), "valid built-in light");
    project_.lights_3d.insert(ids_->next<LightID>(), std::move(light));
    return *this;
}

namespace {

// Moves a node and everything under it, with the clips on any of it, out of the project into the fragment.
void move_into_fragment(Project& project, HierarchyNode node, DocumentFragment& fragment) {
    if (const auto group_id = node.group()) {
        Group group = project.groups.at(*group_id);
        for (const HierarchyNode& child : group.children) move_into_fragment(project, child, fragment);
        project.groups.erase(*group_id);
        fragment.groups.insert(*group_id, std::move(group));
    } else {
        const EntityID entity_id = *node.entity();
        fragment.entities.insert(entity_id, project.entities.at(entity_id));
        project.entities.erase(entity_id);
        if (const Entity3d* state = project.entities_3d.find(entity_id)) {
            fragment.entities_3d.insert(entity_id, *state);
            project.entities_3d.erase(entity_id);
        }
    }
    ClipMap& clips = project.timeline.edit().clips;
    std::vector<ClipID> moved;
    for (const auto& [id, clip] : clips)
        if (clip.target == node) moved.push_back(id);
    for (const ClipID id : moved) {
        fragment.animations.insert(id, clips.at(id));
        clips.erase(id);
    }
}

} // namespace

ProjectBuilder& ProjectBuilder::component(std::string name, std::string_view group) {
    const GroupID source = group_id(group);
    for (const auto& [clip_id, clip] : project_.timeline->clips)
        invariant(clip.target != HierarchyNode{source}, "builder component source has no clips of its own");
    const auto at = std::ranges::find(project_.hierarchy, HierarchyNode{source});
    invariant(at != project_.hierarchy.end(), "builder component source lies at the top level");
    const std::size_t index = static_cast<std::size_t>(at - project_.hierarchy.begin());
    const Group source_group = project_.groups.at(source);
    project_.hierarchy.erase(at);
    project_.groups.erase(source);
    DocumentFragment content;
    content.roots = source_group.children;
    for (const HierarchyNode& child : source_group.children) move_into_fragment(project_, child, content);
    const ComponentID id = ids_->next<ComponentID>();
    auto created = with_component_edit(std::move(project_), CreateDefinition{id, name, std::move(content)}, *ids_);
    invariant(created.has_value(), "valid built-in component");
    project_ = std::move(*created);
    components_[std::move(name)] = id;
    auto placed = with_component_edit(std::move(project_),
                                      Instantiate{.instance = ids_->next<ComponentInstanceID>(),
                                                  .component = id,
                                                  .parent = std::nullopt,
                                                  .index = index,
                                                  .root_group = ids_->next<GroupID>(),
                                                  .name = source_group.name,
                                                  .transform = source_group.transform},
                                      *ids_);
    invariant(placed.has_value(), "builder instance is placed");
    project_ = std::move(*placed);
    const GroupID root = project_.hierarchy[index].group().value();
    groups_[std::string(group)] = root;
    layers_[std::string(group)] = root;
    last_layer_ = root;
    return *this;
}

ProjectBuilder& ProjectBuilder::instance(std::string name, std::string_view component, Position at,
                                         StyleOverrideMap overrides) {
    const auto found = components_.find(std::string(component));
    invariant(found != components_.end(), "builder component name is known");
    const ComponentInstanceID instance = ids_->next<ComponentInstanceID>();
    const GroupID root = ids_->next<GroupID>();
    auto placed = with_component_edit(std::move(project_),
                                      Instantiate{.instance = instance,
                                                  .component = found->second,
                                                  .parent = std::nullopt,
                                                  .index = project_.hierarchy.size(),
                                                  .root_group = root,
                                                  .name = name,
                                                  .transform = {.position = at}},
                                      *ids_);
    invariant(placed.has_value(), "builder instance is placed");
    project_ = std::move(*placed);
    if (!overrides.empty()) {
        auto styled =
            with_component_edit(std::move(project_), SetStyleOverrides{instance, std::move(overrides)}, *ids_);
        invariant(styled.has_value(), "valid built-in style overrides");
        project_ = std::move(*styled);
    }
    groups_[name] = root;
    layers_[std::move(name)] = root;
    last_layer_ = root;
    return *this;
}

ProjectBuilder& ProjectBuilder::clip(std::string name, std::string_view target, ClipPhase phase, double start,
                                     double duration, std::vector<TrackSpec> tracks) {
    AnimationClip clip{.name = std::move(name),
                       .target = node(target),
                       .phase = phase,
                       .anchor = ClipAnchor::Center,
                       .start_seconds = start,
                       .duration_seconds = duration,
                       .fill = {.before = true, .after = true},
                       .repeat = {.count = RepeatOnce{}, .alternate = false}};
    for (const TrackSpec& wanted : tracks) clip.tracks.push_back(build_track(wanted, *ids_));
    const ClipID id = ids_->next<ClipID>();
    project_.timeline.edit().clips.insert(id, std::move(clip));
    last_clip_ = id;
    return *this;
}

ProjectBuilder& ProjectBuilder::preset(editor_core::AnimationPreset preset, std::string_view target, double start,
                                       double duration) {
    const double seconds = duration > 0 ? duration : editor_core::animation_preset_default_seconds(preset);
    AnimationClip clip = editor_core::build_animation_preset(preset, node(target), start, seconds);
    // The preset's own ids are the same for every clip of it.
    for (PropertyTrack& track : clip.tracks) {
        track.id = ids_->next<TrackID>();
        for (Keyframe& key : track.keyframes) key.id = ids_->next<KeyframeID>();
    }
    const ClipID id = ids_->next<ClipID>();
    project_.timeline.edit().clips.insert(id, std::move(clip));
    last_clip_ = id;
    return *this;
}

AnimationClip& ProjectBuilder::last_clip() {
    invariant(last_clip_.has_value(), "builder clip modifier follows a clip");
    return *project_.timeline.edit().clips.find(*last_clip_);
}

ProjectBuilder& ProjectBuilder::loop_every(double period, bool alternate) {
    AnimationClip& clip = last_clip();
    clip.repeat = {.count = RepeatInfinite{}, .alternate = alternate};
    clip.repeat_period_seconds = period;
    return *this;
}

ProjectBuilder& ProjectBuilder::edit_clip(const std::function<void(AnimationClip&)>& edit) {
    edit(last_clip());
    return *this;
}

HierarchyNode ProjectBuilder::node(std::string_view name) const {
    const auto found = layers_.find(std::string(name));
    invariant(found != layers_.end(), "builder layer name is known");
    return found->second;
}

EntityID ProjectBuilder::entity_id(std::string_view name) const {
    const auto found = entities_.find(std::string(name));
    invariant(found != entities_.end(), "builder entity name is known");
    return found->second;
}

GroupID ProjectBuilder::group_id(std::string_view name) const {
    const auto found = groups_.find(std::string(name));
    invariant(found != groups_.end(), "builder group name is known");
    return found->second;
}

MaskID ProjectBuilder::last_mask() const {
    invariant(last_mask_.has_value(), "builder has a mask");
    return *last_mask_;
}

EffectID ProjectBuilder::last_effect() const {
    invariant(last_layer_ && last_layer_->is_entity(), "builder effect follows an entity");
    const Entity* entity = project_.entities.find(*last_layer_->entity());
    invariant(entity != nullptr && !entity->effects.empty(), "builder entity has an effect");
    return entity->effects.back().id;
}

EntityID ProjectBuilder::component_entity(std::string_view component, std::string_view entity) const {
    const auto found = components_.find(std::string(component));
    invariant(found != components_.end(), "builder component name is known");
    for (const auto& [id, candidate] : project_.components->at(found->second).content.entities)
        if (candidate.name == entity) return id;
    invariant(false, "builder component entity name is known");
    return {};
}

Project ProjectBuilder::build() && { return std::move(project_); }

} // namespace corvane::templates
