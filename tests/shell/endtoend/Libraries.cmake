#The whole program as it is installed and run : the real installer, program and libraries.
add_dependencies(shell_endtoend_tests qvsetup qvdesk qvctl qvnet)
    target_compile_definitions(shell_endtoend_tests PRIVATE
                               "QV_BUILT_PROGRAMS=\"$<TARGET_FILE_DIR:qvsetup>/\"")
