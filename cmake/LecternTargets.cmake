# lectern_add_program(<name> LIBRARY <library>)
# One of the three programs: a thin main.cpp over its library, built into the program
# directory beside the assets it uses, and installed with them.
function(lectern_add_program name)
    cmake_parse_arguments(ARG "" "LIBRARY" "" ${ARGN})
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${LECTERN_BIN_DIR}")
    add_dependencies(${name} lectern_assets)
    install(TARGETS ${name} RUNTIME DESTINATION "${LECTERN_INSTALL_DIR}")
endfunction()

# lectern_enable_warnings(<directory>)
# Turns on the compiler's warnings for every target of the project defined in <directory>
# and below, and for nothing else.
function(lectern_enable_warnings directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            target_compile_options(${target} PRIVATE -Wall -Wextra)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        lectern_enable_warnings("${subdirectory}")
    endforeach()
endfunction()
