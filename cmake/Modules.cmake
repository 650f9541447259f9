# One folder under src/ is one library; one folder under tests/ is one test program.

# Adds every subfolder of `parent` that has a CMakeLists.txt.
function(corvane_add_folders parent)
    file(GLOB lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${parent}/*/CMakeLists.txt")
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory("${folder}")
    endforeach()
endfunction()

# The standard headers are parsed once for all modules, and once more with GoogleTest for all tests.
function(corvane_precompile name)
    set(source "${PROJECT_BINARY_DIR}/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
    add_library(${name} OBJECT "${source}")
    target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
    target_link_libraries(${name} PRIVATE fmt::fmt)
    target_precompile_headers(${name} PRIVATE ${ARGN})
    # A precompiled header differs byte for byte each time it is made; ccache reads this stand-in instead.
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.gch.sum"
         CONTENT "${ARGN} ${CMAKE_CXX_COMPILER_VERSION} ${fmt_VERSION} ${GTest_VERSION}")
endfunction()

set(standard_headers
    <algorithm> <array> <chrono> <cmath> <cstdint> <expected> <filesystem> <functional> <map> <memory> <mutex>
    <optional> <ranges> <set> <span> <string> <string_view> <unordered_map> <unordered_set> <variant> <vector>
    <fmt/format.h>)
corvane_precompile(corvane_headers ${standard_headers})
corvane_precompile(corvane_test_headers ${standard_headers} <gmock/gmock.h> <gtest/gtest.h>)
# Test bodies run once, so optimising them costs more than it saves.
target_compile_options(corvane_test_headers PUBLIC -O0)
target_link_libraries(corvane_test_headers PUBLIC GTest::gmock)

# Gives `target` the sources of the current folder and the project's warnings.
function(corvane_own_folder target precompiled)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.hpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    target_sources(${target} PRIVATE ${sources})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
    target_precompile_headers(${target} REUSE_FROM ${precompiled})
endfunction()

# corvane_module(name [PUBLIC libraries...] [PRIVATE libraries...])
# A library of every source in the current folder except main.cpp. It always has corvane_base.
function(corvane_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
    add_library(${name} STATIC)
    corvane_own_folder(${name} corvane_headers)
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(NOT name STREQUAL "corvane_base")
        target_link_libraries(${name} PUBLIC corvane_base)
    endif()
endfunction()

# Whether `target` links `library`, directly or through the modules it links.
function(corvane_links_to target library result)
    set(found FALSE)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<TARGET_NAME_IF_EXISTS:(.*)>$" "\\1" link "${link}")
        if(link STREQUAL library)
            set(found TRUE)
        elseif(link MATCHES "^corvane(_|$)" AND TARGET ${link})
            corvane_links_to(${link} ${library} found)
        endif()
        if(found)
            break()
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# corvane_test(name [LINK libraries...] [SUPPORT sources...] [LOCK resource])
# The program `<name>_tests`, linked with the module `name` if there is one. SUPPORT names sources under
# tests/support/, whose headers are included as "support/...". Tests that share a LOCK never run together.
function(corvane_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LOCK" "LINK;SUPPORT")
    set(target ${name}_tests)
    add_executable(${target})
    corvane_own_folder(${target} corvane_test_headers)
    list(TRANSFORM arg_SUPPORT PREPEND "${PROJECT_SOURCE_DIR}/tests/support/")
    target_sources(${target} PRIVATE ${arg_SUPPORT})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE $<TARGET_NAME_IF_EXISTS:${name}> ${arg_LINK} corvane_base
                                            corvane_test_headers GTest::gmock_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
    set(properties LABELS ${name})
    if(arg_LOCK)
        list(APPEND properties RESOURCE_LOCK ${arg_LOCK})
    endif()
    if(LUMENFOLD_SANITIZE)
        corvane_keep_gpu_drivers_loaded(${target})
        list(APPEND properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/foreign-leaks.supp")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ${properties})
endfunction()

# The Vulkan loader unloads its drivers and layers before the leak report, which would leave what they leak without
# a library to be suppressed by. Under the sanitizers a program that uses the GPU is linked with them, so that they
# stay loaded to the end; cmake/foreign-leaks.supp names them.
function(corvane_keep_gpu_drivers_loaded target)
    corvane_links_to(${target} corvane_gpu uses_gpu)
    if(NOT uses_gpu)
        return()
    endif()
    file(GLOB manifests /usr/share/vulkan/icd.d/*.json /usr/share/vulkan/explicit_layer.d/*.json)
    set(libraries)
    foreach(manifest IN LISTS manifests)
        file(READ "${manifest}" text)
        string(JSON path ERROR_VARIABLE no_driver GET "${text}" ICD library_path)
        if(no_driver)
            string(JSON path ERROR_VARIABLE no_layer GET "${text}" layer library_path)
            if(no_layer OR NOT path MATCHES "khronos_validation")
                continue()
            endif()
        endif()
        if(NOT IS_ABSOLUTE "${path}")
            get_filename_component(name "${path}" NAME)
            unset(found)
            find_library(found NAMES "${name}" NO_CACHE)
            set(path "${found}")
        endif()
        if(EXISTS "${path}")
            list(APPEND libraries "${path}")
        endif()
    endforeach()
    if(libraries)
        target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed ${libraries} -Wl,--pop-state)
    endif()
endfunction()

# corvane_program(name LINK libraries...)
# The program `name`, built from main.cpp of the current folder into the top of the build folder, where scripts/run
# starts it.
function(corvane_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
    add_executable(${name} main.cpp)
    target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    if(LUMENFOLD_SANITIZE)
        # Once every module it may reach is known.
        cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL corvane_keep_gpu_drivers_loaded [[${name}]])")
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
endfunction()
