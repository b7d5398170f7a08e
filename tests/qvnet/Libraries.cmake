target_link_libraries(${program} PRIVATE qv_qvnet)

add_dependencies(${program} qvnet)
add_test(NAME qvnet.ExportsItsNineEntryPointsAlone
         COMMAND "${CMAKE_NM}" --dynamic --defined-only --just-symbols --no-sort $<TARGET_FILE:qvnet>)
string(REPEAT "[A-Z][A-Za-z]+\n" 9 nine_names)
set_tests_properties(qvnet.ExportsItsNineEntryPointsAlone PROPERTIES PASS_REGULAR_EXPRESSION "^${nine_names}$")
