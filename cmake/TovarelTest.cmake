# tovarel_add_test(NAME LABEL <unit|gui|player|e2e> SOURCES ... [LIBS ...] [ENV ...] [TIMEOUT s]
#                  [REAL_WINDOWS] [REAL_X])
# One GoogleTest executable, its tests discovered one by one and labelled. Tests that show real windows on
# the X server (an xcb platform in ENV, REAL_WINDOWS or REAL_X) take turns: a screen grab must not see
# another test's window. REAL_X also gives the program the real-window main (platform/vcl/tests/xvfb/RealX.h
# has its helpers).
include(GoogleTest)
function(tovarel_add_test name)
  cmake_parse_arguments(T "REAL_WINDOWS;REAL_X" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(T_REAL_X)
    list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/platform/vcl/tests/xvfb/RealXMain.cpp)
    list(APPEND T_LIBS tovarel_vcl Qt6::Test)
    set(T_REAL_WINDOWS TRUE)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  # Test code is mostly assertions: light optimisation and line tables build in half the time; the
  # code under test keeps the build's own flags.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${name} PRIVATE -Og -g1)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # GoogleTest (and QTest) go into the program's precompiled header (cmake/TovarelPch.cmake).
  set_property(TARGET ${name} PROPERTY TOVAREL_TEST ON)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TOVAREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TOVAREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The label's default comes first so that an entry of the caller overrides it.
  set(env "")
  if(T_LABEL STREQUAL "gui")
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  list(APPEND env ${T_ENV})
  # Environment through a launcher: a list in the discovered tests' properties keeps only its first entry.
  if(env)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  endif()
  set(lock "")
  if(T_REAL_WINDOWS OR T_ENV MATCHES "=xcb")
    # They start first, beside the browser tests (which take turns too), so that neither queue is
    # left to run alone at the end of a run on a small machine.
    set(lock RESOURCE_LOCK x_display COST 40)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()
