#pragma once

#include "corvane_intent/application.hpp"
#include "corvane_intent/clip.hpp"
#include "corvane_intent/component.hpp"
#include "corvane_intent/document.hpp"
#include "corvane_intent/easing.hpp"
#include "corvane_intent/effect.hpp"
#include "corvane_intent/entity.hpp"
#include "corvane_intent/generation.hpp"
#include "corvane_intent/keyframe.hpp"
#include "corvane_intent/layer.hpp"
#include "corvane_intent/mask.hpp"
#include "corvane_intent/playback.hpp"
#include "corvane_intent/preset.hpp"
#include "corvane_intent/project.hpp"
#include "corvane_intent/property_animation.hpp"
#include "corvane_intent/text.hpp"
#include "corvane_intent/three_d.hpp"

#include <span>
#include <type_traits>
#include <utility>
#include <variant>

namespace corvane::intent {

/// One thing the user asked for. Any intent struct converts to it: `Intent intent = Undo{};`.
/// A struct, so that headers can declare it (`struct Intent;`); a handler includes only its own family.
struct Intent {
    using Family =
        std::variant<ApplicationIntent, DocumentIntent, GenerationIntent, ProjectIntent, LayerIntent, ComponentIntent,
                     MaskIntent, TextIntent, EntityIntent, EffectIntent, ThreeDIntent, PresetIntent,
                     PropertyAnimationIntent, PlaybackIntent, KeyframeIntent, ClipIntent, EasingIntent>;

    template <class Kind>
    requires std::is_same_v<decltype(Kind::type), const IntentType> Intent(Kind kind) : family(std::move(kind)) {}

    // Out of line: the nested variants' copies and moves are slow to compile.
    Intent(const Intent&);
    Intent(Intent&&) noexcept;
    Intent& operator=(const Intent&);
    Intent& operator=(Intent&&) noexcept;
    ~Intent();

    /// The intent as a `Kind`; null when it is of another kind.
    template <class Kind>
    const Kind* get_if() const {
        return std::visit(
            []<class Kinds>(const Kinds& kinds) -> const Kind* {
                if constexpr (std::is_constructible_v<Kinds, Kind>) return std::get_if<Kind>(&kinds);
                return nullptr;
            },
            family);
    }

    Family family;
};

/// The `type` string under which the scripts send this intent.
std::string_view intent_name(const Intent& intent);

/// The modes in which this intent may run.
ModeGate mode_gate(const Intent& intent);

/// Every kind of intent, once, with the modes it runs in. A kind whose gate depends on its values (the pen tool)
/// is listed with the gate of its other values.
std::span<const IntentType> intent_types();

} // namespace corvane::intent
