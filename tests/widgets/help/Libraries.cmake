# A page of the manual that only the tests have, with topics that no window uses.
qt_add_resources(widgets_help_tests testmanual PREFIX /manual BASE "${CMAKE_CURRENT_LIST_DIR}/pages"
                 FILES "${CMAKE_CURRENT_LIST_DIR}/pages/zz-testing.md")
