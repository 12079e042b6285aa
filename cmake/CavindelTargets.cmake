# Warnings for our own code only; JUCE's headers come in as system headers.
set(CAVINDEL_WARNINGS -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)

function(cavindel_warnings target)
    target_compile_options(${target} PRIVATE ${CAVINDEL_WARNINGS})
endfunction()

# The product's identity, shared by the plug-in target and the code compiled for the tools.
# Our own URI and e-mail address, on a domain that can never belong to anybody (.invalid is
# reserved).
set(CAVINDEL_PRODUCT_NAME "Fondrel Cavindel")
set(CAVINDEL_COMPANY_NAME "Zemvia")
set(CAVINDEL_COMPANY_WEBSITE "https://zemvia.invalid")
set(CAVINDEL_COMPANY_EMAIL "support@zemvia.invalid")
set(CAVINDEL_LV2_URI "https://zemvia.invalid/plugins/fondrel-cavindel")
set(CAVINDEL_BUNDLE_ID "com.zemvia.fondrel.cavindel")

# Compiles a target against the tools' JUCE (headers and settings) and links that JUCE, for
# code of the tools and tests that needs the framework but not the processor.
function(cavindel_use_juce target)
    target_link_libraries(${target} PRIVATE cavindel_juce_tools)
endfunction()

# Programs other than the plug-in (the render tool, tests, benchmarks) link the processor and
# the editor compiled against the tools' JUCE, which hosts plug-ins and reads FLAC.
function(cavindel_link_juce target)
    target_link_libraries(${target} PRIVATE cavindel_ui_tools)
endfunction()
