#pragma once

namespace corvane::shell {

/// Answers "--version" and "--release-info", refuses an unknown option, or runs the editor until its window closes.
/// The exit status.
int program_main(int argc, char** argv);

} // namespace corvane::shell
