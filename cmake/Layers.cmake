# qv_add_layer(NAME [ON LOWER...])
#
# Makes the library qv_NAME from src/NAME and its subfolders. No target has src/ itself on its include
# path. Each gets a directory that holds a link to its own folder alone, and inherits those of the layers
# that it stands on, so an include that points upward does not compile.
function(qv_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" ON)
    set(folder "${PROJECT_SOURCE_DIR}/src/${name}")
    set(view "${PROJECT_BINARY_DIR}/layers/${name}")
    file(MAKE_DIRECTORY "${view}")
    file(CREATE_LINK "${folder}" "${view}/${name}" SYMBOLIC)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    add_library(qv_${name} STATIC ${sources})
    target_include_directories(qv_${name} PUBLIC "${view}")
    list(TRANSFORM layer_ON PREPEND qv_)
    target_link_libraries(qv_${name} PUBLIC ${layer_ON})
endfunction()

# qv_add_loadable(NAME)
#
# Makes libNAME.so, for loading by name, from the layer qv_NAME. It exports what src/NAME/exports.map lists.
function(qv_add_loadable name)
    set(exports "${PROJECT_SOURCE_DIR}/src/${name}/exports.map")
    add_library(${name} MODULE $<TARGET_OBJECTS:qv_${name}>)
    target_link_libraries(${name} PRIVATE qv_${name})
    target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}" "LINKER:--no-undefined")
    set_target_properties(${name} PROPERTIES LINK_DEPENDS "${exports}")
endfunction()
