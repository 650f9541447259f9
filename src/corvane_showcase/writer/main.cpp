#include "corvane_base/atomic_write.hpp"
#include "corvane_showcase/document_table.hpp"

#include <fmt/format.h>

#include <cstdlib>

// Writes every showcase piece into the document table that the program embeds: `corvane_showcase_writer TABLE`.
int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: corvane_showcase_writer TABLE\n");
        return EXIT_FAILURE;
    }
    const auto pieces = corvane::showcase::showcase_pieces();
    const auto table = corvane::showcase::write_document_table(pieces);
    if (!table) {
        fmt::print(stderr, "showcase document {}\n", table.error());
        return EXIT_FAILURE;
    }
    if (!corvane::write_file_atomically(argv[1], corvane::bytes_of(*table), {.mode = 0644})) {
        fmt::print(stderr, "cannot write '{}'\n", argv[1]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
