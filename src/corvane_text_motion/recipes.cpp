#include "corvane_text_motion/recipes.hpp"

#include <utility>

#include "corvane_text_motion/recipe_notation.hpp"

namespace corvane::text_motion {
namespace {

constexpr auto first_loop = TextMotionPreset::BreathingText;
constexpr auto first_exit = TextMotionPreset::LetterDissolve;

} // namespace

std::vector<RecipeClip> recipe_clips(const RecipeInput& input) {
    const auto code = std::to_underlying(input.options.preset);
    if (code < std::to_underlying(first_loop)) return recipe::entrance_clips(input);
    if (code < std::to_underlying(first_exit)) return recipe::loop_clips(input);
    return recipe::exit_clips(input);
}

} // namespace corvane::text_motion
