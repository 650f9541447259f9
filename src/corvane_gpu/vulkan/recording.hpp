#pragma once

#include "corvane_gpu/vulkan/objects.hpp"

namespace corvane::gpu {

/// A command buffer and everything that must live until it has run.
class Recording : public Object {
public:
    Recording(std::shared_ptr<const Context> owner, std::string_view name);
    ~Recording();

    /// Runs `commands` with the command buffer, unless the recording is spoiled; a `Failure` thrown there spoils it.
    template <typename Commands>
    bool record(Commands commands) {
        if (!failure.empty()) return false;
        try {
            commands(handle_);
        } catch (const Failure& error) {
            spoil(error.what());
        }
        return failure.empty();
    }

    /// Keeps an object alive for the commands that name it. Throws when it is unusable.
    template <typename State>
    const State& use(const Handle<State>& object) {
        const State& state = usable(object);
        used_.push_back(object.state());
        return state;
    }

    /// Throws when the recording is spoiled.
    VkCommandBuffer finish();

private:
    VkCommandBuffer handle_ = VK_NULL_HANDLE;
    std::vector<std::shared_ptr<const Object>> used_;
};

/// Makes all earlier work on the queue finish, and its writes visible, before any later work starts. Our passes
/// nearly always feed the next one, so tracking finer dependencies would buy nothing.
void full_barrier(VkCommandBuffer commands);

/// A full barrier that also changes an image's layout.
void change_layout(VkCommandBuffer commands, const TextureState& texture, VkImageLayout from, VkImageLayout to);

} // namespace corvane::gpu
