# Language level, warnings, and the tools that keep builds quick.

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Qt asks for -fPIC, and a precompiled header serves only sources compiled as it was.
add_compile_options(-fPIC -fno-semantic-interposition)

# The same document must give the same floats on every machine.
add_compile_options(-ffp-contract=off)

# g++ 12's flow analyses misfire on std::optional, std::variant and std::string, and designated
# initialisers leave defaulted fields out on purpose.
set(CORVANE_WARNINGS
    -Wall -Wextra -Werror
    -Wno-missing-field-initializers -Wno-maybe-uninitialized -Wno-restrict -Wno-array-bounds
    -Wno-stringop-overflow -Wno-stringop-overread -Wno-free-nonheap-object)

option(LUMENFOLD_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(LUMENFOLD_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Paths relative to the checkout let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${CCACHE}")
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
