# The mail drivers, libqvvim.so and libqvmapi.so, which the program loads by name. The program sees only their
# contract, qvxmail.h.
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/layers/maildrv")
file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/maildrv" "${PROJECT_BINARY_DIR}/layers/maildrv/maildrv" SYMBOLIC)
target_include_directories(qv_users PUBLIC "${PROJECT_BINARY_DIR}/layers/maildrv")
