# Shared helpers for the suite's CMake files.

# lexor_sources(<var> <dir>): every .cpp/.h directly in <dir>, so a new file needs no CMake edit.
function(lexor_sources var dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${var} ${_src} PARENT_SCOPE)
endfunction()

# lexor_tests(<name> <libs...>): one GoogleTest executable from tests/*.cpp of the calling folder.
function(lexor_tests name)
  if(NOT LEXOR_TESTS)
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} lexor_testsupport GTest::gtest GTest::gmock)
  add_dependencies(${name} ${LEXOR_MODULES})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# lexor_program(<target> <output name> <sources...>)
function(lexor_program target outname)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${outname})
  add_dependencies(${target} ${LEXOR_MODULES})
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()

# lexor_smoke_test(<target>): CI starts every program once, offscreen.
# An optional second argument is the exit code the program gives in an empty
# program folder, for programs whose failed start ends with its own code.
function(lexor_smoke_test target)
  if(LEXOR_TESTS)
    set(_rc 0)
    if(ARGC GREATER 1)
      set(_rc ${ARGV1})
    endif()
    add_test(NAME Smoke.${target} COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/smoke.sh $<TARGET_FILE:${target}> 60 ${_rc})
  endif()
endfunction()
