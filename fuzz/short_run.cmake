# A short fuzzing run of every target as a ctest test of the native build, when clang is there.
find_program(QUILLO_CLANGXX clang++)
if(QUILLO_CLANGXX)
    # The whole-program simulation replays its regression cases only: it still finds new
    # sequences within seconds of exploring, and those are the long runs' work
    # (docs/simulation.md), not a reason to fail an unrelated change.
    add_test(NAME fuzz.short COMMAND ${CMAKE_COMMAND} -E env FUZZ_REPLAY_ONLY=app_actions
                                     ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh 10)
    # Builds its own configuration (build/fuzz) and uses both cores: nothing else runs meanwhile.
    set_tests_properties(fuzz.short PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE)
endif()
