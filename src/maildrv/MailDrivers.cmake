# The mail drivers, libqvvim.so and libqvmapi.so, which the program loads by name. The program sees only their
# contract, qvxmail.h.
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/layers/maildrv")
file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/maildrv" "${PROJECT_BINARY_DIR}/layers/maildrv/maildrv" SYMBOLIC)
target_include_directories(qv_users PUBLIC "${PROJECT_BINARY_DIR}/layers/maildrv")

# Each part stands on the layers' copies of what it needs, as the network library does; none is linked by the
# program. Includes are written from src/ through the link above.
find_package(CURL REQUIRED)
set(maildrv_view "${PROJECT_BINARY_DIR}/layers/maildrv")

# The mail layer under both drivers: its core, and libqvmail.so with its two faces.
file(GLOB maildrv_mail CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/maildrv/mail/*.cpp")
add_library(qv_maildrv_mail STATIC ${maildrv_mail})
target_include_directories(qv_maildrv_mail PUBLIC "${maildrv_view}")
target_link_libraries(qv_maildrv_mail PUBLIC qv_storage CURL::libcurl)

add_library(qvmail SHARED $<TARGET_OBJECTS:qv_maildrv_mail>)
target_link_libraries(qvmail PRIVATE qv_maildrv_mail)
set(maildrv_layer_exports "${CMAKE_CURRENT_SOURCE_DIR}/maildrv/mail/exports.map")
target_link_options(qvmail PRIVATE "LINKER:--version-script=${maildrv_layer_exports}" "LINKER:--no-undefined")
set_target_properties(qvmail PROPERTIES LINK_DEPENDS "${maildrv_layer_exports}")

# What both drivers share.
file(GLOB maildrv_common CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/maildrv/common/*.cpp")
add_library(qv_maildrv_common STATIC ${maildrv_common})
target_include_directories(qv_maildrv_common PUBLIC "${maildrv_view}")
target_link_libraries(qv_maildrv_common PUBLIC qv_storage)

# The two drivers, each exporting the contract's entry points alone. libqvvim.so links the layer and finds it
# beside itself; libqvmapi.so loads it by name.
set(maildrv_exports "${CMAKE_CURRENT_SOURCE_DIR}/maildrv/exports.map")
foreach(driver IN ITEMS vim mapi)
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/maildrv/${driver}/*.cpp")
    add_library(qv${driver} MODULE ${sources})
    target_link_libraries(qv${driver} PRIVATE qv_maildrv_common)
    target_link_options(qv${driver} PRIVATE "LINKER:--version-script=${maildrv_exports}" "LINKER:--no-undefined")
    set_target_properties(qv${driver} PROPERTIES LINK_DEPENDS "${maildrv_exports}" BUILD_RPATH "$ORIGIN"
                                                INSTALL_RPATH "$ORIGIN")
endforeach()
target_link_libraries(qvvim PRIVATE qvmail)
add_dependencies(qvmapi qvmail)
