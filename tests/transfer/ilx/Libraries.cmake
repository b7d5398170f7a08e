# The real translator beside the tests, and two of the tests' own, which they install under its name.
foreach(library partial_ilx absent_ilx)
    add_library(${library} MODULE "${CMAKE_CURRENT_LIST_DIR}/libraries/Partial.cpp")
    target_include_directories(${library} PRIVATE "${PROJECT_BINARY_DIR}/layers/translator")
endforeach()
target_compile_definitions(absent_ilx PRIVATE QV_NO_ENGINE)
add_dependencies(${program} qvilx partial_ilx absent_ilx)
