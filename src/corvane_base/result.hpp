#pragma once

#include <expected>
#include <string>
#include <type_traits>
#include <utility>

namespace corvane {

/// A value or the reason there is none. The default error is a sentence for the user.
template <class T = void, class Error = std::string>
using Result = std::expected<T, Error>;

/// `return fail(error);` from a function that gives a `Result`.
template <class Error>
std::unexpected<std::decay_t<Error>> fail(Error&& error) {
    return std::unexpected<std::decay_t<Error>>(std::forward<Error>(error));
}

/// The same outcome, with its error passed through `convert`.
template <class T, class Error, class Convert>
Result<T, std::invoke_result_t<Convert, Error>> map_error(Result<T, Error> result, Convert convert) {
    if (!result) return fail(convert(std::move(result).error()));
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

} // namespace corvane

/// The value of a `Result`; on failure, returns its error from the enclosing function.
///     const auto bytes = CORVANE_TRY(read_file(path, limit));
#define CORVANE_TRY(...)                                                                  \
    ({                                                                                    \
        auto corvane_outcome = (__VA_ARGS__);                                             \
        if (!corvane_outcome) return std::unexpected(std::move(corvane_outcome).error()); \
        *std::move(corvane_outcome);                                                      \
    })
