# qv_add_layer(NAME [QT] [ON LOWER...])
#
# Makes the library qv_NAME from src/NAME and its subfolders. No target has src/ itself on its include
# path. Each gets a directory that holds a link to its own folder alone, and inherits those of the layers
# that it stands on, so an include that points upward does not compile. Only with QT can it include Qt.
#
# A subfolder ui/ is left to qv_add_windows, designer/ to the dialog editor's plugin, and a Main.cpp to the
# program that it starts.
function(qv_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer QT "" ON)
    set(folder "${PROJECT_SOURCE_DIR}/src/${name}")
    set(view "${PROJECT_BINARY_DIR}/layers/${name}")
    file(MAKE_DIRECTORY "${view}")
    file(CREATE_LINK "${folder}" "${view}/${name}" SYMBOLIC)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
    list(FILTER sources EXCLUDE REGEX "/src/${name}/(ui/.*|designer/.*|Main\\.cpp)$")
    qv_add_library(qv_${name} "${sources}" "${layer_ON}" ${layer_QT})
    get_target_property(kind qv_${name} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(qv_${name} INTERFACE "${view}")
    else()
        target_include_directories(qv_${name} PUBLIC "${view}")
    endif()
endfunction()

# qv_add_windows(NAME [ON LOWER...])
#
# Makes the library qv_NAME_ui from src/NAME/ui: the windows of a layer that is otherwise free of Qt.
function(qv_add_windows name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" ON)
    set(folder "${PROJECT_SOURCE_DIR}/src/${name}/ui")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
    qv_add_library(qv_${name}_ui "${sources}" "${name};widgets;${layer_ON}" TRUE)
endfunction()

function(qv_add_library target sources lower uses_qt)
    list(REMOVE_ITEM lower "")
    list(TRANSFORM lower PREPEND qv_)
    # A layer whose folder holds only headers so far still passes on what it stands on.
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(NOT compiled)
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${lower})
        if(uses_qt)
            target_link_libraries(${target} INTERFACE Qt6::Widgets)
        endif()
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${lower})
    if(uses_qt)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
        # Our text is code page 1252, so a string must never become a QString by itself, other than a literal.
        target_compile_definitions(${target} PUBLIC QT_RESTRICTED_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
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
