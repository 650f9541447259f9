#pragma once

namespace corvane::shell {

/// Answers "--version", "--release-info" and "--help" (status 1 when the answer cannot be written), refuses an unknown
/// option, or runs the editor until its window closes. The exit status.
int program_main(int argc, char** argv);

} // namespace corvane::shell
