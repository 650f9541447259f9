# corvane_embed(target FUNCTION corvane::editor::embedded_scripts [BASE folder] FILES files...)
#
# Puts files in the program and defines `corvane::EmbeddedFiles FUNCTION()`, which the module declares itself
# (see corvane_base/embedded_files.hpp). A file is named by its path under BASE, or else by its file name.
# Files may be outputs of custom commands of the same folder.
function(corvane_embed target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;BASE" "FILES")
    string(REGEX MATCH "^(.*)::([^:]+)$" _ "${arg_FUNCTION}")
    set(namespace "${CMAKE_MATCH_1}")
    set(function "${CMAKE_MATCH_2}")
    string(MAKE_C_IDENTIFIER "${arg_FUNCTION}" prefix)

    set(payloads "")
    set(rows "")
    set(paths "")
    set(count 0)
    foreach(path IN LISTS arg_FILES)
        cmake_path(ABSOLUTE_PATH path NORMALIZE)
        list(APPEND paths "${path}")
        if(arg_BASE)
            file(RELATIVE_PATH name "${arg_BASE}" "${path}")
        else()
            cmake_path(GET path FILENAME name)
        endif()
        set(begin "${prefix}_${count}")
        string(APPEND payloads
            "asm(\".pushsection .rodata; .balign 16; ${begin}: .incbin \\\"${path}\\\"; ${begin}_end: .byte 0; .popsection\");\n"
            "extern \"C\" __attribute__((visibility(\"hidden\"))) const std::uint8_t ${begin}[], ${begin}_end[];\n")
        string(APPEND rows "        {\"${name}\", {${begin}, ${begin}_end}},\n")
        math(EXPR count "${count} + 1")
    endforeach()

    set(source "${CMAKE_CURRENT_BINARY_DIR}/${prefix}.cpp")
    file(CONFIGURE OUTPUT "${source}" @ONLY CONTENT [[
#include "corvane_base/embedded_files.hpp"

#include <array>

@payloads@
namespace @namespace@ {
corvane::EmbeddedFiles @function@() {
    static const std::array<corvane::EmbeddedFile, @count@> files{{
@rows@    }};
    return files;
}
}
]])
    target_sources(${target} PRIVATE "${source}")
    set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${paths}" SKIP_PRECOMPILE_HEADERS ON)
endfunction()
