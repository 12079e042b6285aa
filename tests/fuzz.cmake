# libFuzzer target for the patch readers. Needs clang: tests/fuzz/run-fuzz.sh configures a build
# folder of its own with CAVINDEL_FUZZ=ON. In that folder the framework and our code carry
# AddressSanitizer, and our processor and engine code the fuzzer's coverage instrumentation
# (the framework is still compiled once, inside the shared-code library).
option(CAVINDEL_FUZZ "Build the libFuzzer target for the patch readers (clang only)" OFF)

if(CAVINDEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CAVINDEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
    endif()

    target_compile_options(FondrelCavindel PRIVATE -fsanitize=address -fno-omit-frame-pointer)
    target_compile_options(cavindel_engine PRIVATE -fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
    file(GLOB CAVINDEL_FUZZ_INSTRUMENTED ${PROJECT_SOURCE_DIR}/processor/*.cpp)
    set_source_files_properties(${CAVINDEL_FUZZ_INSTRUMENTED}
        DIRECTORY ${PROJECT_SOURCE_DIR}/plugin
        PROPERTIES COMPILE_OPTIONS "-fsanitize=fuzzer-no-link")

    add_executable(cavindel_patch_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PatchFuzzer.cpp)
    cavindel_link_juce(cavindel_patch_fuzzer)
    cavindel_warnings(cavindel_patch_fuzzer)
    target_compile_options(cavindel_patch_fuzzer PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
    target_link_options(cavindel_patch_fuzzer PRIVATE -fsanitize=fuzzer,address)
endif()
