#include "corvane_intent/intent.hpp"

#include <algorithm>
#include <array>

namespace corvane::intent {
namespace {

IntentType type_of(const Intent& intent) {
    const auto type_of_kind = []<class Kind>(const Kind&) { return Kind::type; };
    return std::visit([&](const auto& kinds) { return std::visit(type_of_kind, kinds); }, intent.family);
}

template <class Variant>
struct KindTypes;

template <class... Kinds>
struct KindTypes<std::variant<Kinds...>> {
    static constexpr std::array types{Kinds::type...};
};

template <class Family>
struct FamilyTypes;

template <class... Families>
struct FamilyTypes<std::variant<Families...>> {
    static constexpr std::size_t count = (KindTypes<Families>::types.size() + ...);
    static constexpr std::array<IntentType, count> types = [] {
        std::array<IntentType, count> all{};
        std::size_t next = 0;
        ((std::ranges::copy(KindTypes<Families>::types, all.begin() + static_cast<std::ptrdiff_t>(next)),
          next += KindTypes<Families>::types.size()),
         ...);
        return all;
    }();
};

} // namespace

std::span<const IntentType> intent_types() { return FamilyTypes<Intent::Family>::types; }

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
