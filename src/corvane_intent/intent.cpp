#include "corvane_intent/intent.hpp"

namespace corvane::intent {
namespace {

IntentType type_of(const Intent& intent) {
    const auto type_of_kind = []<class Kind>(const Kind&) { return Kind::type; };
    return std::visit([&](const auto& kinds) { return std::visit(type_of_kind, kinds); }, intent.family);
}

} // namespace

Intent::Intent(const Intent&) = default;
Intent::Intent(Intent&&) noexcept = default;
Intent& Intent::operator=(const Intent&) = default;
Intent& Intent::operator=(Intent&&) noexcept = default;
Intent::~Intent() = default;

std::string_view intent_name(const Intent& intent) { return type_of(intent).name; }

ModeGate mode_gate(const Intent& intent) {
    const auto* set_tool = intent.get_if<SetTool>();
    if (set_tool && set_tool->tool == editor_core::Tool::Pen) return ModeGate::Edit;
    return type_of(intent).gate;
}

} // namespace corvane::intent
