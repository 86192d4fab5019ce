# kad_test(<name> SOURCES <files...> LIBS <libs...> [WIDGETS])
# One Qt Test executable registered with CTest. Every test runs offscreen in its own
# temporary directory, so none of them can touch the user's files or display.
function(kad_test name)
  cmake_parse_arguments(T "WIDGETS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test kad_testsupport ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# kad_tests(<subsystem> [LIBS <extra libraries...>])
# Every tst_*.cpp of the calling folder becomes one test <subsystem>_<file>. A test of windows
# (QTEST_MAIN) links the subsystem's window library and the window part of the test support; a
# test of logic (QTEST_GUILESS_MAIN) links its logic library only, so it cannot lean on a window.
function(kad_tests sub)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    file(STRINGS ${t} fenetres REGEX "QTEST_MAIN")
    if(fenetres AND TARGET kad_${sub}_ui)
      set(lib kad_${sub}_ui)
    else()
      set(lib kad_${sub})
    endif()
    if(fenetres)
      list(APPEND lib kad_testsupport_fenetres)
    endif()
    kad_test(${sub}_${name} SOURCES ${t} LIBS ${lib} ${T_LIBS})
  endforeach()
endfunction()
