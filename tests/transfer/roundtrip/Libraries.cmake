#The translator is loaded by name from the program directory, where the build puts it beside the tests.
add_dependencies(${program} qvilx)
