#pragma once

#include <sys/types.h>

namespace corvane {

/// The process's file-creation mask, read without changing it: the mask belongs to every thread, and one that
/// set it to read it would let the files other threads create meanwhile go without it. Where the system does not
/// show the mask, it is the one the process started with.
mode_t file_creation_mask();

} // namespace corvane
