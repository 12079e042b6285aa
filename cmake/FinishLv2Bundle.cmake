# Run after the framework's helper has written the LV2 bundle's Turtle files, to mend what that
# helper gets wrong or leaves out:
#  - it describes every effect as a plain lv2:Plugin: the plug-in's class is added for hosts that
#    sort by it;
#  - it writes the maker's e-mail address as a bare IRI (foaf:mbox <name@host>), which resolves
#    against the bundle to a file path: it becomes a mailto: address (an empty one is dropped);
#  - it writes the scale points of a stepped parameter as normalised values (0 to 1) while the
#    parameter's range, and the values hosts and the framework's wrapper exchange, are in the
#    parameter's own units (0 to 18 for the synced rate): each scale point gets its step's value
#    on that range.
# Usage: cmake -Dbundle=<path to the .lv2 folder> -P FinishLv2Bundle.cmake
# Turtle's semicolons would split CMake lists: the text is only ever handled as quoted strings.
cmake_minimum_required(VERSION 3.22)

# Rewrites the rdf:value of every scale point in `points` (one parameter's description from its
# first lv2:scalePoint up to its closing full stop) so that the points lie evenly on
# [minimum, maximum], the first on minimum and the last on maximum.
function(cavindel_spread_scale_points points minimum maximum out)
    string(REGEX MATCHALL "rdf:value [^ ;]+" values "${points}")
    list(LENGTH values count)
    if(count LESS 2)
        set(${out} "${points}" PARENT_SCOPE)
        return()
    endif()
    if(NOT minimum MATCHES "^-?[0-9]+$" OR NOT maximum MATCHES "^-?[0-9]+$")
        message(FATAL_ERROR "Scale points on a range that is not whole numbers (${minimum} to ${maximum})")
    endif()
    math(EXPR steps "${count} - 1")
    math(EXPR span "${maximum} - ${minimum}")
    math(EXPR remainder "${span} % ${steps}")
    if(NOT remainder EQUAL 0)
        message(FATAL_ERROR "${count} scale points do not divide ${minimum} to ${maximum} evenly")
    endif()
    math(EXPR step "${span} / ${steps}")

    set(result "")
    set(rest "${points}")
    set(value ${minimum})
    foreach(index RANGE ${steps})
        string(FIND "${rest}" "rdf:value " at)
        string(SUBSTRING "${rest}" 0 ${at} before)
        math(EXPR numberAt "${at} + 10")
        string(SUBSTRING "${rest}" ${numberAt} -1 rest)
        string(FIND "${rest}" " " numberEnd)
        string(SUBSTRING "${rest}" ${numberEnd} -1 rest)
        string(APPEND result "${before}rdf:value ${value}")
        math(EXPR value "${value} + ${step}")
    endforeach()
    set(${out} "${result}${rest}" PARENT_SCOPE)
endfunction()

function(cavindel_mend_scale_points text out)
    set(result "")
    set(rest "${text}")
    while(TRUE)
        string(FIND "${rest}" "lv2:scalePoint " at)
        if(at EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${at} head)
        string(SUBSTRING "${rest}" ${at} -1 rest)

        # The range belongs to the same parameter: the last one written before its scale points.
        string(FIND "${head}" "lv2:minimum " minimumAt REVERSE)
        string(SUBSTRING "${head}" ${minimumAt} -1 range)
        string(REGEX MATCH "lv2:minimum ([^ \t;]+)" ignored "${range}")
        set(minimum "${CMAKE_MATCH_1}")
        string(REGEX MATCH "lv2:maximum ([^ \t;]+)" ignored "${range}")
        set(maximum "${CMAKE_MATCH_1}")

        string(FIND "${rest}" " .\n" end)
        string(SUBSTRING "${rest}" 0 ${end} points)
        string(SUBSTRING "${rest}" ${end} -1 rest)
        cavindel_spread_scale_points("${points}" "${minimum}" "${maximum}" points)
        string(APPEND result "${head}${points}")
    endwhile()
    set(${out} "${result}${rest}" PARENT_SCOPE)
endfunction()

foreach(name dsp.ttl manifest.ttl)
    set(file "${bundle}/${name}")
    if(NOT EXISTS "${file}")
        continue()
    endif()
    file(READ "${file}" text)
    string(REPLACE "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:ModulatorPlugin ;" text "${text}")
    string(REGEX REPLACE "\t*foaf:mbox <> ;\n" "" text "${text}")
    string(REGEX REPLACE "foaf:mbox <([^:>]+@[^>]+)>" "foaf:mbox <mailto:\\1>" text "${text}")
    cavindel_mend_scale_points("${text}" text)
    file(WRITE "${file}" "${text}")
endforeach()
