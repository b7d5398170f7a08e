# Stand-ins for the mail layer, which note the drivers' calls: one complete, and one without each of the calls
# that a driver binds by name. A test puts one beside copies of the drivers, as libqvmail.so.
set(variants standin_mail standin_mail_no_smi standin_mail_no_logon standin_mail_no_logoff standin_mail_no_sendmail)
foreach(variant IN LISTS variants)
    if(NOT TARGET ${variant})
        add_library(${variant} MODULE "${CMAKE_CURRENT_LIST_DIR}/standin/StandInLayer.cpp")
        target_include_directories(${variant} PRIVATE "${PROJECT_BINARY_DIR}/layers/maildrv")
    endif()
    add_dependencies(${program} ${variant})
    string(TOUPPER "${variant}" name)
    target_compile_definitions(${program} PRIVATE "QV_${name}=\"$<TARGET_FILE:${variant}>\"")
endforeach()
target_compile_definitions(standin_mail_no_smi PRIVATE QV_NO_SMI)
target_compile_definitions(standin_mail_no_logon PRIVATE QV_NO_LOGON)
target_compile_definitions(standin_mail_no_logoff PRIVATE QV_NO_LOGOFF)
target_compile_definitions(standin_mail_no_sendmail PRIVATE QV_NO_SENDMAIL)
add_dependencies(${program} qvvim qvmapi)
target_compile_definitions(${program} PRIVATE "QV_VIM_DRIVER=\"$<TARGET_FILE:qvvim>\""
                                              "QV_MAPI_DRIVER=\"$<TARGET_FILE:qvmapi>\"")
