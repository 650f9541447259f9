#pragma once

#include "support/mutation.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Feeds damaged copies of good files to one reader. Each read must end in a refusal that says why or in a result
// that passes the reader's own checks; a crash, a sanitizer report or a read that does not end stops the program.
// Each input is written out before it is read ("damaged-READER-last" in the folder below), so the one that stopped
// the program is there.
//
// LUMENFOLD_MUTATION_ROUNDS sets how many damaged copies each good file gets (a few by default),
// LUMENFOLD_MUTATION_LARGE=1 adds good files that take long to read,
// LUMENFOLD_MUTATION_SEED the seed, LUMENFOLD_MUTATION_SECONDS how long one read may take, and
// LUMENFOLD_MUTATION_KEEP the folder where inputs are kept (the temporary folder by default), and
// LUMENFOLD_MUTATION_INPUT a file that every reader then reads alone, undamaged, to replay a failure. The same seed
// damages the same way.
namespace corvane::damaged_files {

using test::Mutator;

struct GoodFile {
    std::string name;
    Bytes bytes;
};

/// A reader's verdict on one input: empty when it was refused cleanly or read soundly, else the fault.
using Read = std::function<std::optional<std::string>(const Bytes& input, bool& accepted)>;
using Damage = std::function<Bytes(Mutator& mutator, Bytes good)>;

struct RunCounts {
    std::size_t inputs = 0;
    std::size_t accepted = 0;
};

/// Reads every good file as it is, which must be accepted, then its damaged copies; reports each fault as a test
/// failure with the place of the kept input.
RunCounts run_damaged_reads(std::string_view reader, std::span<const GoodFile> files, const Damage& damage,
                            const Read& read);

std::size_t environment_number(const char* name, std::size_t fallback);

Damage json_damage();
Damage xml_damage();
Damage byte_damage();

} // namespace corvane::damaged_files
