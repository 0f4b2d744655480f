# Run by ctest: the manual lies beside the built program, and a build of the program's target
# alone (the README's start command) renders it too.
#   cmake -DNINJA=<ninja or empty> -DBUILD_DIR=<tree> -DMANUAL=<path> -P ManualBuiltWithProgram.cmake
if(NOT EXISTS "${MANUAL}")
    message(FATAL_ERROR "No manual beside the program: ${MANUAL}")
endif()
if(NINJA)
    execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" -t inputs zembrane
                    OUTPUT_VARIABLE inputs RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "ninja cannot list the inputs of zembrane")
    endif()
    if(NOT inputs MATCHES "(^|\n)resources/zem_manual(\n|$)")
        message(FATAL_ERROR "A build of the target zembrane does not render the manual")
    endif()
endif()
