# The program loads the library by name from its own directory, where the build puts it beside the tests.
add_dependencies(${program} qvctl)
add_test(NAME controls.LibraryExportsItsTwoEntryPointsAlone
         COMMAND "${CMAKE_NM}" --dynamic --defined-only --just-symbols $<TARGET_FILE:qvctl>)
set_tests_properties(controls.LibraryExportsItsTwoEntryPointsAlone PROPERTIES
                     PASS_REGULAR_EXPRESSION "^QvControlsStart\nQvControlsStop\n$")
