# The tests' own recording mail driver, which tests/users/mail builds.
include("${CMAKE_CURRENT_LIST_DIR}/../../mail/Drivers.cmake")
add_dependencies(${program} recording_mail)
# The real VIM driver and its mail layer, for a wait that hangs.
add_dependencies(${program} qvvim qvmail)
