# libqvilx.so, the translator between the intermediate file and other applications' files. The program loads
# it by name and reaches it only through its contract, translator/qvilx.h.
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/layers/translator")
file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/translator" "${PROJECT_BINARY_DIR}/layers/translator/translator"
     SYMBOLIC)
target_include_directories(qv_transfer PUBLIC "${PROJECT_BINARY_DIR}/layers/translator")
