# The progress dialog's thermometer and the preferences' spins are the controls library's, loaded from beside
# the tests; the spin button's style dialog is the dialog editor's, inside that library, so it is linked in.
add_dependencies(${program} qvctl)
target_link_libraries(${program} PRIVATE qv_controls)

# Every dialog again at a device pixel ratio of 2, where rounding may clip what fits at 1.
add_test(NAME ${program}.AtScaleFactor2 COMMAND ${program})
set_tests_properties(${program}.AtScaleFactor2 PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2")
