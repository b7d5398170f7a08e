target_link_libraries(${program} PRIVATE qv_maildrv_mail qv_maildrv_common)
add_dependencies(${program} qvmail qvvim qvmapi)
target_compile_definitions(${program} PRIVATE "QV_SMTP_SERVER_SCRIPT=\"${CMAKE_CURRENT_SOURCE_DIR}/maildrv/SmtpServer.py\"")

# Each driver exports the contract's entry points and the setters of its message box and keep-alive, and nothing else.
foreach(driver IN ITEMS qvvim qvmapi)
    add_test(NAME maildrv.${driver}.ExportsTheContractAlone
             COMMAND "${CMAKE_NM}" --dynamic --defined-only --just-symbols $<TARGET_FILE:${driver}>)
    set_tests_properties(maildrv.${driver}.ExportsTheContractAlone PROPERTIES PASS_REGULAR_EXPRESSION
                         "^QVCHECKFORPRESENCE\nQVCLOSESESSION\nQVOPENSESSION\nQVSENDMESSAGE\nQVSETMESSAGEBOX\nQVSETPROGRESS\n$")
endforeach()
