include("${CMAKE_CURRENT_LIST_DIR}/Drivers.cmake")
add_dependencies(${program} recording_mail incomplete_mail)
