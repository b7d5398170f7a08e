# The whole program as it is installed and run: the real installer, program and libraries.
add_dependencies(shell_endtoend_tests qvsetup qvdesk qvctl qvnet)
target_compile_definitions(shell_endtoend_tests PRIVATE
                           "QV_BUILT_PROGRAMS=\"$<TARGET_FILE_DIR:qvsetup>/\""
                           "QV_SOURCE_TREE=\"${CMAKE_SOURCE_DIR}/\"")

# Each test starts the programs of a whole workstation under a display of its own; beside a full machine's other
# tests their windows can take long to come, so they run alone.
set(test_properties RUN_SERIAL TRUE)
