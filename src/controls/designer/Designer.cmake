# The dialog editor's plugin: it lists the spin button, places it and edits its style. It carries its own
# copy of the controls, and lives where the editor looks for plugins of its own, a folder designer/ beside
# the libraries.
find_package(Qt6 REQUIRED COMPONENTS UiPlugin Designer)
file(GLOB designer_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/*.h")
add_library(qvctl_designer MODULE ${designer_sources})
target_link_libraries(qvctl_designer PRIVATE qv_controls Qt6::UiPlugin Qt6::Designer)
target_link_options(qvctl_designer PRIVATE "LINKER:--no-undefined")
set_target_properties(qvctl_designer PROPERTIES AUTOMOC ON LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin/designer")
