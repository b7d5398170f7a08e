# The real drivers over a real mail server on loopback, which the drivers' own tests bring.
add_dependencies(${program} qvvim qvmapi qvmail)
target_compile_definitions(${program} PRIVATE
                           "QV_SMTP_SERVER_SCRIPT=\"${PROJECT_SOURCE_DIR}/tests/maildrv/SmtpServer.py\"")
