#include "corvane/program/command_line.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace corvane::shell {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, OnlyAnExactFirstArgumentIsAnOption) {
    const std::pair<Arguments, std::optional<InformationalOption>> cases[] = {
        {{"--version"}, InformationalOption::Version},
        {{"-V", "scene.lumenfold"}, InformationalOption::Version},
        {{"--release-info"}, InformationalOption::ReleaseInfo},
        {{"--help"}, InformationalOption::Help},
        {{"-h", "a.json"}, InformationalOption::Help},
        {{"--", "--help"}, std::nullopt},
        {{"a.json", "--help"}, std::nullopt},
        {{"-v"}, std::nullopt},
        {{"--VERSION"}, std::nullopt},
        {{"a.json", "--version"}, std::nullopt},
        {{"--version\xff"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [arguments, option] : cases)
        EXPECT_EQ(informational_option(arguments), option) << testing::PrintToString(arguments);
}

TEST(CommandLine, AnyOtherArgumentBeginningWithADashIsAnUnknownOption) {
    const std::pair<Arguments, std::optional<std::string>> cases[] = {
        {{"-draft.lumenfold"}, "-draft.lumenfold"},
        {{"notes.txt", "-x", "a/b.json"}, "-x"},
        {{"-v"}, "-v"},
        {{"--VERSION"}, "--VERSION"},
        {{"-"}, "-"},
        {{"a.json", "--version", "-V", "--release-info", "--help", "-h"}, std::nullopt},
        {{"./-draft.lumenfold", "a-b.json"}, std::nullopt},
        // "--" ends the options: what follows is a file, whatever its name.
        {{"--", "-draft.lumenfold", "--x"}, std::nullopt},
        {{"-x", "--", "-y"}, "-x"},
        {{"a.json", "--", "--"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [arguments, unknown] : cases)
        EXPECT_EQ(unknown_option(arguments), unknown) << testing::PrintToString(arguments);
    EXPECT_EQ(unknown_option_text("-dr\xff.json"),
              "lumenfold: unknown option '-dr\uFFFD.json'\n"
              "To open a file whose name begins with '-', end the options before it: lumenfold -- -dr\uFFFD.json\n"
              "'lumenfold --help' lists the options.\n");
}

TEST(CommandLine, TheHelpNamesEveryOption) {
    const std::string help = help_text();
    EXPECT_TRUE(help.starts_with("Usage: lumenfold [--] [FILE]\n")) << help;
    for (const std::string_view option : {"-V, --version ", "--release-info ", "-h, --help ", "-- "})
        EXPECT_NE(help.find(fmt::format("\n  {}", option)), std::string::npos) << option;
    EXPECT_TRUE(help.ends_with("\n"));
}

TEST(CommandLine, PrintsTheVersionAndTheBuildTarget) {
    EXPECT_EQ(version_text(), "Lumenfold 0.1.0\n");
    EXPECT_EQ(release_info_text(),
              R"({"application":"Lumenfold","version":"0.1.0","target_os":"linux","target_arch":"x86_64"})"
              "\n");
}

TEST(CommandLine, TheStartUpProjectIsTheFirstArgumentNamingAProjectFile) {
    const std::pair<Arguments, std::optional<std::string>> cases[] = {
        {{"scene.LUMENFOLD"}, "scene.LUMENFOLD"},
        {{"notes.txt", "-x", "a/b.json"}, "a/b.json"},
        {{"a.json", "--version"}, "a.json"},
        {{"old.corvane", "new.lumenfold"}, "old.corvane"},
        {{"--open.lumenfold", "b.json"}, "b.json"},
        {{".json"}, std::nullopt},
        {{"archive.corvane.zip"}, std::nullopt},
        {{"folder.json/"}, std::nullopt},
        {{"plain"}, std::nullopt},
        {{"caf\xe9.json"}, "caf\xe9.json"},
        {{"--", "-draft.lumenfold"}, "-draft.lumenfold"},
        {{"-x.json", "--", "--", "--open.lumenfold"}, "--open.lumenfold"},
    };
    for (const auto& [arguments, path] : cases) {
        const auto found = start_up_project_path(arguments);
        EXPECT_EQ(found ? std::optional(found->string()) : std::nullopt, path) << testing::PrintToString(arguments);
    }
}

} // namespace
} // namespace corvane::shell
