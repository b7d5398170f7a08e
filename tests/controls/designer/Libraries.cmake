# The dialog editor's plugin is loaded from where the build puts it, and driven through the editor's own
# interfaces, which live in its library.
add_dependencies(${program} qvctl_designer)
find_package(Qt6 REQUIRED COMPONENTS UiPlugin Designer)
target_link_libraries(${program} PRIVATE Qt6::UiPlugin Qt6::Designer)
