# The dialog editor's plugin is loaded from where the build puts it, and driven through the editor's own
# interfaces, which live in its library.
add_dependencies(${program} qvctl_designer)
find_package(Qt6 REQUIRED COMPONENTS UiPlugin Designer)
target_link_libraries(${program} PRIVATE Qt6::UiPlugin Qt6::Designer)

# A form as the editor saves it, compiled as any program compiles its forms, with the editor's spin class.
target_sources(${program} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/SpinForm.ui"
                                  "${PROJECT_SOURCE_DIR}/src/controls/designer/QVSpin.h")
set_target_properties(${program} PROPERTIES AUTOMOC ON AUTOUIC ON)
