#include "corvane_editor/effects/platform_effect.hpp"

#include <algorithm>

namespace corvane::editor {

// Each payload's own equality is the queue's rule: texts by their bytes, floats exactly, paths by their components.
void queue_platform_effect(std::vector<PlatformEffect>& queue, PlatformEffect effect) {
    if (std::ranges::find(queue, effect) == queue.end()) queue.push_back(std::move(effect));
}

} // namespace corvane::editor
