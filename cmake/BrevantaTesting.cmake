# brevanta_add_test(<name> LABEL unit|qml|integration SOURCES ... [LIBS ...] [ARGS ...] [ENV ...])
#
# Every test is a Qt Test executable registered with CTest. Each run gets a
# fresh temporary HOME and XDG folders (see tests/support/TestHome), so no test
# ever reads or writes the real user's settings. Tests labelled qml or
# integration need a display: each starts on an Xvfb of its own
# (tests/support/with-display.sh), so tests run side by side never take the
# keyboard focus or a mouse grab from each other's windows.
#
# TIMEOUT (300 s unless given) is the limit in the normal build; a test uses at
# most a third of it there. The sanitizers slow a test down up to two and a
# half times (most in the video exports), so a BREVANTA_SANITIZE build gives
# each test three times its limit (ctest's --timeout does not override it).
function(brevanta_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ARGS;ENV" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(BREVANTA_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brevanta_test_support Qt5::Test ${T_LIBS})
  if(T_LABEL STREQUAL "unit")
    add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-display.sh $<TARGET_FILE:${name}> ${T_ARGS})
  endif()
  set(env "QT_QPA_FONTDIR=/usr/share/fonts" "BREVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENV})
  if(T_LABEL STREQUAL "unit")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT}
                       ENVIRONMENT "${env}")
endfunction()
