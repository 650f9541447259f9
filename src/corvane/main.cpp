#include "corvane/program/program_main.hpp"

int main(int argc, char** argv) { return corvane::shell::program_main(argc, argv); }
