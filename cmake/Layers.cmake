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
