# The user manual the build typesets (docs/): a PDF that names every host parameter.
if(CAVINDEL_MANUAL_PDF)
    add_test(NAME UserManual.IsAPdfNamingEveryHostParameter
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/manual/check-user-manual.sh
            ${CAVINDEL_MANUAL_PDF} ${PROJECT_SOURCE_DIR}/processor/HostParameterTable.h)
endif()
