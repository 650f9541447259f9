# Every outside library, as an imported target. scripts/packages.txt names their Debian packages.
#
#   fmt::fmt  TBB::tbb  Threads::Threads  Vulkan::Vulkan  Qt6::Gui  Qt6::Widgets  Qt6::DBus  glm::glm  BLAKE3::blake3
#   ICU::uc  ICU::i18n  PNG::PNG  JPEG::JPEG  GIF::GIF  GTest::gmock  and PkgConfig::<name> for the list below

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(TBB REQUIRED)
find_package(Vulkan REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets DBus)
find_package(glm REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(GTest REQUIRED)

find_package(PkgConfig REQUIRED)
foreach(package cairo harfbuzz freetype2 fontconfig libwebp libwebpdemux stb libdeflate tinygltf pugixml libcurl glu
                rlottie xcb)
    pkg_check_modules(${package} REQUIRED IMPORTED_TARGET ${package})
endforeach()
# The C++ build of Lua, whose errors unwind destructors.
pkg_check_modules(lua REQUIRED IMPORTED_TARGET lua5.4-c++)

find_package(BLAKE3 QUIET)
if(NOT BLAKE3_FOUND)
    # Debian 12 has no C package of BLAKE3, but its Rust package carries the reference C sources.
    file(GLOB blake3_folders /usr/share/cargo/registry/blake3-*/c)
    if(NOT blake3_folders)
        message(FATAL_ERROR "BLAKE3 was not found; run scripts/setup")
    endif()
    list(GET blake3_folders 0 blake3_folder)
    enable_language(ASM)
    file(GLOB blake3_kernels "${blake3_folder}/*_x86-64_unix.S")
    add_library(blake3 STATIC "${blake3_folder}/blake3.c" "${blake3_folder}/blake3_dispatch.c"
                              "${blake3_folder}/blake3_portable.c" ${blake3_kernels})
    target_include_directories(blake3 SYSTEM PUBLIC "${blake3_folder}")
    add_library(BLAKE3::blake3 ALIAS blake3)
endif()

find_file(LUMENFOLD_TEXT_FONT Roboto-Regular.ttf REQUIRED
          PATHS /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
find_file(LUMENFOLD_ICON_FONT Phosphor.ttf REQUIRED
          PATHS "$ENV{XDG_CACHE_HOME}/lumenfold" "$ENV{HOME}/.cache/lumenfold")
