# libqvilx.so, the translator between the intermediate file and other applications' files. The program loads
# it by name and reaches it only through its contract, translator/qvilx.h.
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/layers/translator")
file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/translator" "${PROJECT_BINARY_DIR}/layers/translator/translator"
     SYMBOLIC)
target_include_directories(qv_transfer PUBLIC "${PROJECT_BINARY_DIR}/layers/translator")

# Our translator stands on the platform layer alone and exports the contract's entry points alone.
file(GLOB translator_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/translator/*.cpp")
set(translator_exports "${CMAKE_CURRENT_SOURCE_DIR}/translator/exports.map")
add_library(qvilx MODULE ${translator_sources})
target_include_directories(qvilx PRIVATE "${PROJECT_BINARY_DIR}/layers/translator")
target_link_libraries(qvilx PRIVATE qv_platform)
target_link_options(qvilx PRIVATE "LINKER:--version-script=${translator_exports}" "LINKER:--no-undefined")
set_target_properties(qvilx PROPERTIES LINK_DEPENDS "${translator_exports}")
