#include "corvane/window/prepared_picture.hpp"

#include <cstring>

namespace corvane::shell {
namespace {

template <typename Record>
bool same_records(std::span<const Record> a, std::span<const Record> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

bool same_batch(const ui_gpu::DrawBatch& a, const ui_gpu::DrawBatch& b) {
    if (a.index() != b.index()) return false;
    if (const auto* sdf = std::get_if<ui_gpu::SdfBatch>(&a)) return *sdf == std::get<ui_gpu::SdfBatch>(b);
    const auto& left = std::get<ui_gpu::TextureBatch>(a);
    const auto& right = std::get<ui_gpu::TextureBatch>(b);
    return left.instance == right.instance && left.texture == right.texture;
}

} // namespace

PreparedPicture remember_prepared(const ui_gpu::UiRenderer& renderer) {
    const auto copy = [](auto span) { return std::vector(span.begin(), span.end()); };
    return {copy(renderer.sdf_instances()), copy(renderer.texture_instances()), copy(renderer.draw_batches()),
            renderer.frame_uniforms()};
}

bool matches_prepared(const PreparedPicture& picture, const ui_gpu::UiRenderer& renderer) {
    const ui_gpu::FrameUniforms uniforms = renderer.frame_uniforms();
    return same_records(std::span<const ui_gpu::Instance>(picture.sdf_instances), renderer.sdf_instances()) &&
           same_records(std::span<const ui_gpu::TextureInstance>(picture.texture_instances),
                        renderer.texture_instances()) &&
           std::memcmp(&picture.uniforms, &uniforms, sizeof uniforms) == 0 &&
           std::ranges::equal(picture.batches, renderer.draw_batches(), same_batch);
}

} // namespace corvane::shell
