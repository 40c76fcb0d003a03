# Stops when the program at PROGRAM carries the test automation channel or the settings only
# the tests use: an installed program has none of them. The installation runs it on the
# program it has just laid out; by hand:
#   cmake -DPROGRAM=<file> -P CheckInstalledProgram.cmake
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "Tulipax: the program ${PROGRAM} is not there")
endif()
file(STRINGS "${PROGRAM}" test_settings REGEX "TULIPAX_TEST_" LIMIT_COUNT 1)
if(test_settings)
    message(FATAL_ERROR "Tulipax: ${PROGRAM} carries the test automation channel; a program "
                        "for installation is configured with -DTULIPAX_TEST_AUTOMATION=OFF")
endif()
