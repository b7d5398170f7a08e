# Mail drivers of the tests' own, which note their calls in a file. Made once, for every program that needs them.
if(NOT TARGET recording_mail)
    foreach(driver recording_mail incomplete_mail)
        add_library(${driver} MODULE "${CMAKE_CURRENT_LIST_DIR}/drivers/RecordingDriver.cpp")
        target_include_directories(${driver} PRIVATE "${PROJECT_BINARY_DIR}/layers/maildrv")
    endforeach()
    target_compile_definitions(incomplete_mail PRIVATE QV_INCOMPLETE)
endif()
