# cmake -DROOT=<source folder> -P CheckModuleLevels.cmake
# Fails when a module reaches above its level: a link to a higher module, a cycle among modules of one level, an
# include of a module it does not link, directly or through the modules it links, the headers of a library that
# one platform layer wraps used outside that layer, or the editor reaching the window or the GPU. ARCHITECTURE.md
# describes the levels.
cmake_minimum_required(VERSION 3.25)

set(levels
    corvane_base 0 corvane_json 0
    corvane_gpu 1 corvane_vector 1 corvane_image 1 corvane_window 1
    corvane_document 2
    corvane_text_layout 3 corvane_text_motion 3 corvane_media 3 corvane_ui 3 corvane_history 3 corvane_editor_core 3
    corvane_project_store 3 corvane_font_catalog 3 corvane_templates 3 corvane_motion_presets 3 corvane_ai 3
    corvane_review 3 corvane_import_svg 3 corvane_import_figma 3 corvane_import_model 3
    corvane_renderer 4 corvane_ui_gpu 4 corvane_editor_canvas 4 corvane_intent 4 corvane_three_d 4
    corvane_renderer_gpu 5 corvane_export 5 corvane_ui_script 5 corvane_showcase 5 corvane_path_tracer 5
    corvane_three_d_gpu 5
    corvane_editor 6
    corvane 7)

# The headers of the libraries behind the platform layers, each allowed only in the layers named (commas apart).
set(wrapped_headers
    "vulkan/" corvane_gpu
    "cairo" corvane_vector
    "png\\.h|jpeglib\\.h|gif_lib\\.h|webp/|libdeflate\\.h|stb/" corvane_image
    "Q[A-Z][A-Za-z]*>|Qt[A-Za-z]*/" corvane_window
    "xcb/" "corvane_gpu,corvane_window")

# The editor runs with no window and no GPU, so that whole journeys run headless.
set(headless corvane_editor)
set(headless_avoids corvane_window corvane_gpu)

set(problems "")
macro(problem text)
    string(APPEND problems "  ${text}\n")
endmacro()

list(LENGTH levels count)
math(EXPR last "${count} - 1")
set(modules "")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET levels ${i} module)
    list(GET levels ${j} level)
    set(level_of_${module} ${level})
    list(APPEND modules ${module})
endforeach()

# Each folder's links, read from its corvane_module call; other libraries a folder adds count as that module.
file(GLOB lists "${ROOT}/src/*/CMakeLists.txt")
set(folders "")
foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    cmake_path(GET folder FILENAME module)
    list(APPEND folders ${module})
    if(NOT DEFINED level_of_${module})
        problem("src/${module} has no level")
        continue()
    endif()
    file(READ "${list}" text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "add_library\\([ \n]*[A-Za-z0-9_]+" added "${text}")
    foreach(call IN LISTS added)
        string(REGEX REPLACE "add_library\\([ \n]*" "" target "${call}")
        set(module_of_${target} ${module})
    endforeach()
    if(NOT text MATCHES "corvane_module\\(([^)]*)\\)")
        problem("src/${module}/CMakeLists.txt makes no corvane_module")
        continue()
    endif()
    string(REGEX MATCHALL "corvane_[a-z0-9_]+" names "${CMAKE_MATCH_1}")
    list(REMOVE_ITEM names ${module})
    # corvane_module links corvane_base into every other module.
    if(NOT module STREQUAL "corvane_base")
        list(APPEND names corvane_base)
    endif()
    set(links_of_${module} ${names})
endforeach()
foreach(module IN LISTS modules)
    if(NOT module IN_LIST folders)
        problem("${module} has a level but no folder under src/")
    endif()
endforeach()

# Links name modules; a library another folder adds stands for that folder.
foreach(module IN LISTS folders)
    set(resolved "")
    foreach(name IN LISTS links_of_${module})
        if(DEFINED module_of_${name})
            set(name ${module_of_${name}})
        endif()
        if(NOT DEFINED level_of_${name})
            problem("${module} links ${name}, which is no module")
        elseif(NOT name STREQUAL module)
            list(APPEND resolved ${name})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES resolved)
    set(links_of_${module} ${resolved})
    if(NOT DEFINED level_of_${module})
        continue()
    endif()
    foreach(name IN LISTS resolved)
        if(level_of_${name} GREATER level_of_${module})
            problem("${module} (level ${level_of_${module}}) links ${name} (level ${level_of_${name}})")
        endif()
    endforeach()
endforeach()

# What each module reaches through its links; a module that reaches itself is on a cycle.
foreach(module IN LISTS folders)
    set(reached "")
    set(pending ${links_of_${module}})
    while(pending)
        list(POP_FRONT pending next)
        if(next IN_LIST reached)
            continue()
        endif()
        list(APPEND reached ${next})
        list(APPEND pending ${links_of_${next}})
    endwhile()
    set(reach_of_${module} ${reached})
    if(module IN_LIST reached)
        problem("${module} is on a cycle of links")
    endif()
    if(module IN_LIST headless)
        foreach(avoided IN LISTS headless_avoids)
            if(avoided IN_LIST reached)
                problem("${module} runs headless, but it reaches ${avoided}")
            endif()
        endforeach()
    endif()
endforeach()

foreach(module IN LISTS folders)
    file(GLOB_RECURSE sources "${ROOT}/src/${module}/*.cpp" "${ROOT}/src/${module}/*.hpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE shown)
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" header "${line}")
            if(header MATCHES "^[<\"](corvane_[a-z0-9_]+)/")
                set(used ${CMAKE_MATCH_1})
                if(NOT used STREQUAL module AND NOT used IN_LIST reach_of_${module})
                    problem("${shown} includes ${header}, but ${module} does not link ${used}")
                endif()
                continue()
            endif()
            list(LENGTH wrapped_headers wrapped_count)
            math(EXPR wrapped_last "${wrapped_count} - 1")
            foreach(i RANGE 0 ${wrapped_last} 2)
                math(EXPR j "${i} + 1")
                list(GET wrapped_headers ${i} pattern)
                list(GET wrapped_headers ${j} owners)
                string(REPLACE "," ";" owners "${owners}")
                if(header MATCHES "^<(${pattern})" AND NOT module IN_LIST owners)
                    problem("${shown} includes ${header}, which only ${owners} may use")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(problems)
    message(FATAL_ERROR "The modules reach above their levels:\n${problems}")
endif()
