#include "command.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

using corvane::bench::Arguments;
using corvane::bench::Command;

int main(int argc, char** argv) {
    const auto& commands = Command::all();
    const auto command = std::ranges::find(commands, std::string_view(argc > 1 ? argv[1] : ""), &Command::name);
    if (command == commands.end()) {
        fmt::print(stderr, "usage:\n");
        for (const Command* known : commands)
            fmt::print(stderr, "  lumenfold_bench {} {}\n", known->name, known->usage);
        return EXIT_FAILURE;
    }
    const auto report = (*command)->run(Arguments(std::vector<std::string>(argv + 2, argv + argc)));
    fmt::print(report ? stdout : stderr, "{}\n", report ? *report : report.error());
    return report ? EXIT_SUCCESS : EXIT_FAILURE;
}
