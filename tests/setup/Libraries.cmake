# The installer is tested as it runs: the real program, beside the programs that it installs.
add_dependencies(setup_tests qvsetup qvdesk qvctl qvnet)
target_compile_definitions(setup_tests PRIVATE "QV_BUILT_PROGRAMS=\"$<TARGET_FILE_DIR:qvsetup>/\"")
target_link_libraries(setup_tests PRIVATE qv_setup)
