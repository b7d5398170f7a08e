# The real translator beside the tests, and three of the tests' own, which they install under its name.
foreach(library partial_ilx absent_ilx nostart_ilx)
    add_library(${library} MODULE "${CMAKE_CURRENT_LIST_DIR}/libraries/Partial.cpp")
    target_include_directories(${library} PRIVATE "${PROJECT_BINARY_DIR}/layers/translator")
endforeach()
target_compile_definitions(absent_ilx PRIVATE QV_NO_ENGINE)
target_compile_definitions(nostart_ilx PRIVATE QV_NO_START_UP)
add_dependencies(${program} qvilx partial_ilx absent_ilx nostart_ilx)
