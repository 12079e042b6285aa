# libFuzzer target for the patch readers. Needs clang: tests/fuzz/run-fuzz.sh configures a build
# folder of its own with CAVINDEL_FUZZ=ON. In that folder the framework and our code carry
# AddressSanitizer, and our processor and engine code the fuzzer's coverage instrumentation.
option(CAVINDEL_FUZZ "Build the libFuzzer target for the patch readers (clang only)" OFF)

if(CAVINDEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CAVINDEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
    endif()

    target_compile_options(cavindel_juce_tools PRIVATE -fsanitize=address -fno-omit-frame-pointer)
    # Every program linking that JUCE (the artwork generator too) needs the sanitizer's runtime.
    target_link_options(cavindel_juce_tools INTERFACE -fsanitize=address)
    target_compile_options(cavindel_engine PRIVATE -fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
    foreach(library cavindel_product cavindel_processor_tools)
        target_compile_options(${library} PRIVATE -fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
    endforeach()

    # The patch readers need no editor: the fuzzer links the processor alone.
    add_executable(cavindel_patch_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PatchFuzzer.cpp)
    cavindel_link_tools_processor(cavindel_patch_fuzzer)
    cavindel_warnings(cavindel_patch_fuzzer)
    target_compile_options(cavindel_patch_fuzzer PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
    target_link_options(cavindel_patch_fuzzer PRIVATE -fsanitize=fuzzer,address)
endif()

# In the ordinary test build the fuzz target gets a bounded run of its own: the script builds it
# with clang in a folder of this build and fuzzes for a minute, starting from the committed
# corpus. A crash, leak or failed check fails the test.
find_program(CAVINDEL_CLANGXX clang++)
if(CAVINDEL_CLANGXX AND NOT CAVINDEL_FUZZ)
    add_test(NAME PatchFuzzer.BoundedRun COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh 60)
    # Labelled, so that a developer can leave it out of a local run (ctest -LE fuzz); the suite's
    # and CI's full runs include it.
    set_tests_properties(PatchFuzzer.BoundedRun PROPERTIES
        LABELS fuzz
        # A fixed seed: the suite's run is a repeatable regression check; longer, freely seeded
        # runs are for tests/fuzz/run-fuzz.sh by hand.
        ENVIRONMENT "CAVINDEL_FUZZ_BUILD_DIR=${CMAKE_BINARY_DIR}/fuzz;CAVINDEL_FUZZ_SEED=1"
        TIMEOUT 1800)
endif()
