find_program(GLSLC_PROGRAM glslc REQUIRED)

# corvane_shaders(<target> [NAMESPACE <namespace>])
#
# Compiles every .vert and .frag file below the current folder to SPIR-V and embeds it in <target>. The header
# "<target>/shaders.hpp" then declares one gpu::ShaderCode for each: in corvane_x, blur.frag becomes
# corvane::x::shaders::blur_frag. Shaders need no #version line, and may #include other files (name those .glsl) by a
# path relative to themselves or to src/.
function(corvane_shaders target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAMESPACE" "")
    if(NOT arg_NAMESPACE)
        string(REGEX REPLACE "^corvane_" "corvane::" arg_NAMESPACE "${target}::shaders")
    endif()
    set(include_root "${CMAKE_CURRENT_BINARY_DIR}/spirv")
    set(folder "${include_root}/${target}")
    set(declarations "")
    set(definitions "")
    set(compiled_files "")

    file(GLOB_RECURSE shaders CONFIGURE_DEPENDS *.vert *.frag)
    foreach(shader IN LISTS shaders)
        cmake_path(GET shader FILENAME file_name)
        string(MAKE_C_IDENTIFIER "${file_name}" name)
        set(compiled "${folder}/${name}.inc")
        add_custom_command(
            OUTPUT "${compiled}"
            COMMAND "${GLSLC_PROGRAM}" -std=450 --target-env=vulkan1.1 -O -Werror -mfmt=c
                    -I "${PROJECT_SOURCE_DIR}/src" -MD -MF "${compiled}.d" -o "${compiled}" "${shader}"
            DEPENDS "${shader}"
            DEPFILE "${compiled}.d"
            COMMENT "Compiling shader ${file_name}"
            VERBATIM)
        list(APPEND compiled_files "${compiled}")
        string(APPEND declarations "extern const std::span<const std::uint32_t> ${name};\n")
        string(APPEND definitions
            "constexpr std::uint32_t ${name}_words[] =\n#include \"${name}.inc\"\n;\n"
            "constinit const std::span<const std::uint32_t> ${name}{${name}_words};\n")
    endforeach()

    file(CONFIGURE OUTPUT "${folder}/shaders.hpp" CONTENT
        "#pragma once\n#include <cstdint>\n#include <span>\nnamespace ${arg_NAMESPACE} {\n${declarations}}\n")
    file(CONFIGURE OUTPUT "${folder}/shaders.cpp" CONTENT
        "#include \"shaders.hpp\"\nnamespace ${arg_NAMESPACE} {\n${definitions}}\n")
    set_source_files_properties("${folder}/shaders.cpp" PROPERTIES OBJECT_DEPENDS "${compiled_files}"
                                                                   SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE "${folder}/shaders.cpp")
    target_include_directories(${target} PRIVATE "${include_root}")
endfunction()
