#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

namespace {

constexpr auto node_form = tagged_by_key(with_value<EntityID>("entity"), with_value<GroupID>("group"));
using WireNode = std::variant<EntityID, GroupID>;

bool read_node(Reader& reader, Value value, HierarchyNode& node) {
    WireNode wire;
    if (!node_form.read(reader, value, wire)) return false;
    node = std::visit([](auto id) { return HierarchyNode(id); }, wire);
    return true;
}

void write_node(Writer& writer, const HierarchyNode& node) {
    node_form.write(writer, node.is_group() ? WireNode(*node.group()) : WireNode(*node.entity()));
}

} // namespace

// clang-format off
const Form<HierarchyNode>& json_form(Of<HierarchyNode>) {
    static constexpr CustomForm<HierarchyNode> form(read_node, write_node);
    return form;
}

const Form<WireGroupClip>& json_form(Of<WireGroupClip>) {
    static constexpr auto form = record<WireGroupClip>("WireGroupClip",
        required<&WireGroupClip::geometry>("geometry"),
        required<&WireGroupClip::transform>("transform"))
    .checked_by<validate_group_clip>();
    return form;
}

const Form<GroupMask>& json_form(Of<GroupMask>) {
    static constexpr auto form = record<GroupMask>("Wire",
        required<&GroupMask::id>("id"),
        required<&GroupMask::kind>("kind"),
        required<&GroupMask::geometry>("geometry"),
        required<&GroupMask::transform>("transform"),
        required<&GroupMask::opacity>("opacity"))
    .checked_by<validate_group_mask>();
    return form;
}

const Form<GroupRole>& json_form(Of<GroupRole>) {
    static constexpr auto units = variant_record<TextMotionUnits>("GroupRole::TextMotionUnits",
        required<&TextMotionUnits::source_entity>("source_entity"),
        required<&TextMotionUnits::granularity>("granularity"));
    static constexpr auto form = tagged_by_member("GroupRole", "type",
        plain<NormalRole>("normal"),
        with_fields("text_motion_units", units))
    .with_unbuffered_arrays();
    return form;
}

const Form<Group>& json_form(Of<Group>) {
    static constexpr auto form = record<Group>("Group",
        required<&Group::name>("name"),
        required<&Group::transform>("transform"),
        required<&Group::visible>("visible"),
        defaulted<&Group::locked>("locked"),
        omissible<&Group::clip>("clip"),
        omissible<&Group::masks>("masks"),
        omissible<&Group::role>("role"),
        required<&Group::children>("children"));
    return form;
}
// clang-format on

} // namespace corvane::document
