#include "bench_program.hpp"

#include "corvane/app/app_startup.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"

namespace corvane::bench {

Result<std::unique_ptr<BenchProgram>> start_bench_program(const std::optional<std::filesystem::path>& file) {
    auto loop = CORVANE_TRY(window::EventLoop::create(shell::product_name));
    auto created = TemporaryFolder::create(system_temporary_folder(), "lumenfold-bench-");
    if (!created) return fail(created.error().message());
    const std::filesystem::path home = created->path();
    const shell::EnvironmentLookup environment = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return home.string();
        return std::nullopt;
    };
    auto poster = loop->poster();
    auto program = std::unique_ptr<BenchProgram>(
        new BenchProgram{std::move(loop), std::move(*created),
                         shell::build_app_state(poster, file,
                                                {shell::user_folders("lumenfold", environment),
                                                 shell::user_folders("corvane", environment)})});
    CORVANE_TRY(shell::handle_resumed(program->app, *program->loop));
    return program;
}

} // namespace corvane::bench
