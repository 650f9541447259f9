#include "command.hpp"

#include <algorithm>
#include <charconv>

#include <sys/resource.h>

namespace corvane::bench {
namespace {

std::vector<const Command*>& registry() {
    static std::vector<const Command*> commands;
    return commands;
}

} // namespace

Result<std::string> Arguments::positional(std::size_t index) const {
    if (index >= words_.size() || words_[index].starts_with("--")) return fail("an argument is missing");
    return words_[index];
}

bool Arguments::flag(std::string_view name) const { return std::ranges::find(words_, name) != words_.end(); }

std::optional<std::string> Arguments::option(std::string_view name) const {
    auto word = std::ranges::find(words_, name);
    if (word == words_.end() || ++word == words_.end()) return std::nullopt;
    return *word;
}

Result<double> Arguments::number(std::string_view name, double fallback) const {
    if (!flag(name)) return fallback;
    const std::string text = option(name).value_or("");
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return fail(std::string(name) + " takes a number");
    return value;
}

Command::Command(std::string_view name, std::string_view usage, Run run) : name(name), usage(usage), run(run) {
    registry().push_back(this);
}

const std::vector<const Command*>& Command::all() { return registry(); }

double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](timeval t) {
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace corvane::bench
