# The emulator that runs the module images, and the images themselves.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(X86EMU QUIET IMPORTED_TARGET x86emu)
endif()
if(TARGET PkgConfig::X86EMU)
    target_link_libraries(${program} PRIVATE PkgConfig::X86EMU)
else()
    # Debian's package ships no pkg-config file.
    find_library(X86EMU_LIBRARY x86emu REQUIRED)
    find_path(X86EMU_INCLUDE_DIR x86emu.h REQUIRED)
    target_include_directories(${program} SYSTEM PRIVATE "${X86EMU_INCLUDE_DIR}")
    target_link_libraries(${program} PRIVATE "${X86EMU_LIBRARY}")
endif()
add_dependencies(${program} dos_modules)
get_target_property(dos_image_directory dos_modules IMAGE_DIRECTORY)
target_compile_definitions(${program} PRIVATE QV_DOS_IMAGES="${dos_image_directory}")
# ctest -L dos runs them all.
set(test_properties LABELS dos)
