#include "command.hpp"

#include "corvane_base/file.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/recovery/recovery_snapshots.hpp"

#include <fmt/format.h>

#include <random>

namespace corvane::bench {
namespace {

/// `copies` projects that share one image of `megabytes` MiB of noise, which the file spells out once for each.
document::Scene shared_image_scene(std::size_t megabytes, std::size_t copies) {
    Bytes noise(megabytes << 20);
    std::mt19937_64 random(7);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    document::ImageEntity image{
        .bytes = SharedBytes(std::move(noise)), .intrinsic_size = {64, 64}, .display_size = {64, 64}};
    document::Scene scene;
    for (std::size_t copy = 0; copy < copies; ++copy) {
        document::Project project = document::new_project("Noise", {{0, 0}, {100, 100}});
        const document::EntityID entity{Uuid{copy + 1, 1}};
        project.entities.insert(entity, document::new_image_entity(image));
        project.hierarchy.push_back(entity);
        scene.projects.insert(document::ProjectID{Uuid{copy + 1, 2}}, std::move(project));
    }
    return scene;
}

// Saves, or with --autosave writes the recovery snapshot of, a document whose file would pass the store's limit,
// and gives the error; run under a measure of peak memory to see what refusing it costs.
Result<std::string> save_oversized(const Arguments& arguments) {
    const std::string folder = CORVANE_TRY(arguments.positional(0));
    const double megabytes = CORVANE_TRY(arguments.number("--megabytes", 64));
    const double copies = CORVANE_TRY(arguments.number("--copies", 3));
    const document::Scene scene =
        shared_image_scene(static_cast<std::size_t>(megabytes), static_cast<std::size_t>(copies));
    const Stopwatch stopwatch;
    std::string error;
    if (arguments.flag("--autosave")) {
        const auto key = project_store::RecoveryKey::make("bench").value();
        const auto saved = project_store::save_recovery_snapshot(folder, key, scene);
        error = saved ? "" : describe(saved.error());
    } else {
        const auto saved =
            project_store::write_project_file(std::filesystem::path(folder) / "oversized.lumenfold", scene, {});
        error = saved ? "" : describe(saved.error());
    }
    fmt::print("{}\n", error.empty() ? "saved" : error);
    return fmt::format(R"({{"seconds":{:.6f},"refused":{}}})", stopwatch.seconds(), !error.empty());
}

const Command command("save-oversized", "FOLDER [--megabytes M] [--copies N] [--autosave]", save_oversized);

} // namespace
} // namespace corvane::bench
