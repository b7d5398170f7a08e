# The thermometer and the spin are the controls library's, which the tests load from beside themselves.
add_dependencies(widgets_progress_tests qvctl)
