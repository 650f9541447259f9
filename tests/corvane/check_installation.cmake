# Installs the build into a fresh prefix, as `cmake --install build --prefix ~/.local` would, and checks that a
# desktop finds there the program, its icon, and the file type of its documents together with the program that
# opens them. Run with -DBUILD=<build folder> -DPREFIX=<a folder it may empty>.

cmake_minimum_required(VERSION 3.25)

function(fail what)
    message(FATAL_ERROR "${what}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
    fail("cmake --install failed:\n${output}")
endif()

set(desktop_entry "${PREFIX}/share/applications/lumenfold.desktop")
set(file_type "${PREFIX}/share/mime/packages/lumenfold.xml")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/lumenfold.svg")
foreach(installed "${PREFIX}/bin/lumenfold" "${desktop_entry}" "${file_type}" "${icon}")
    if(NOT EXISTS "${installed}")
        fail("the installation lacks ${installed}")
    endif()
endforeach()

# The file type of the documents, and the name by which it goes.
file(READ "${file_type}" declaration)
if(NOT declaration MATCHES "<mime-type type=\"([^\"]+)\">")
    fail("${file_type} declares no type")
endif()
set(type "${CMAKE_MATCH_1}")
if(NOT declaration MATCHES "<glob pattern=\"\\*\\.lumenfold\"/>")
    fail("${file_type} does not claim the .lumenfold files")
endif()

# The desktop entry opens a file given to it, names the type among those it opens, and names the installed icon.
file(READ "${desktop_entry}" entry)
function(key_of name out)
    string(REGEX MATCH "(^|\n)${name}=([^\n]*)" found "${entry}")
    set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
key_of(MimeType types) # a list already: the entry ends each type with a semicolon
key_of(Icon icon_name)
key_of(Exec command)
if(NOT type IN_LIST types)
    fail("the desktop entry opens '${types}', not ${type}")
endif()
if(NOT icon_name STREQUAL "lumenfold")
    fail("the desktop entry names the icon '${icon_name}', not the installed lumenfold.svg")
endif()
if(NOT command MATCHES "%[fF]")
    fail("the desktop entry's command '${command}' takes no file")
endif()

find_program(validate desktop-file-validate)
if(validate)
    execute_process(COMMAND "${validate}" "${desktop_entry}" RESULT_VARIABLE failed OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(failed OR NOT output STREQUAL "")
        fail("desktop-file-validate finds fault with the desktop entry:\n${output}")
    endif()
endif()

# The install refreshed the shared file-type database of the prefix, which is where a file manager looks.
find_program(update_mime_database update-mime-database)
if(update_mime_database)
    file(STRINGS "${PREFIX}/share/mime/globs2" globs REGEX "lumenfold")
    if(NOT globs MATCHES "${type}:\\*\\.lumenfold")
        fail("the file-type database of the prefix does not know .lumenfold files: '${globs}'")
    endif()
endif()

file(REMOVE_RECURSE "${PREFIX}")
