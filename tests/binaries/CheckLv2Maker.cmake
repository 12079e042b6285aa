# Checks the maker's e-mail address in the built LV2 bundle as lv2info shows it: a mailto:
# address, not a path that resolves into the bundle.
# Usage: cmake -Dlv2info=<lv2info> -Dfolder=<folder holding the bundle> -Duri=<plug-in URI>
#              -Demail=<expected address> -P CheckLv2Maker.cmake
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND ${CMAKE_COMMAND} -E env "LV2_PATH=${folder}" ${lv2info} "${uri}"
    OUTPUT_VARIABLE info ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lv2info failed: ${errors}")
endif()

string(REGEX MATCH "Author Email:[ \t]*([^\n]*)" ignored "${info}")
if(NOT CMAKE_MATCH_1 STREQUAL "mailto:${email}")
    message(FATAL_ERROR "lv2info shows the author's e-mail as '${CMAKE_MATCH_1}', not 'mailto:${email}'")
endif()
