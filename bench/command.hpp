#pragma once

#include "corvane_base/result.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::bench {

/// The words after the command's name.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    /// The word at `index`; files come before options.
    Result<std::string> positional(std::size_t index) const;
    bool flag(std::string_view name) const;
    /// The word after `name`.
    std::optional<std::string> option(std::string_view name) const;
    Result<double> number(std::string_view name, double fallback) const;

private:
    std::vector<std::string> words_;
};

/// A command registers itself by being defined at namespace scope in its own file.
struct Command {
    /// Gives one line of JSON (last, after any lines the command describes), or the product's error text.
    using Run = Result<std::string> (*)(const Arguments&);

    Command(std::string_view name, std::string_view usage, Run run);
    static const std::vector<const Command*>& all();

    std::string_view name;
    std::string_view usage;
    Run run;
};

/// The processor time of every thread of the program so far, which the load of other programs barely changes.
double process_cpu_ms();

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace corvane::bench
