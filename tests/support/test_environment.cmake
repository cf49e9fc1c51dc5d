# The tests' own environment, in test-environment/ of the build folder: a
# fontconfig file that lists only the fonts the tests install (fonts.conf.in)
# with its cache beside it, and HOME and the XDG folders, so that neither
# the machine's fonts nor the user's files change a result and no test
# writes outside the build folder. The desktop bus and the Wayland display
# of the user's session stay out too. The sanitizer and fuzz builds add the
# suppressions of leaks inside system libraries (third_party_leaks.supp).
#
# Every test ctest runs gets it through quillmoss_use_test_environment.
# Scripts run outside ctest (tools/fuzz) source
# test-environment/environment.sh.

set(QUILLMOSS_TEST_ROOT ${CMAKE_BINARY_DIR}/test-environment)
set(font_cache ${QUILLMOSS_TEST_ROOT}/font-cache)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${QUILLMOSS_TEST_ROOT}/fonts.conf @ONLY)

set(home ${QUILLMOSS_TEST_ROOT}/home)
set(environment
  FONTCONFIG_FILE=${QUILLMOSS_TEST_ROOT}/fonts.conf
  HOME=${home}
  XDG_CONFIG_HOME=${home}/.config
  XDG_DATA_HOME=${home}/.local/share
  XDG_STATE_HOME=${home}/.local/state
  XDG_CACHE_HOME=${home}/.cache
  XDG_RUNTIME_DIR=${QUILLMOSS_TEST_ROOT}/runtime)
if(QUILLMOSS_SANITIZE OR QUILLMOSS_FUZZ)
  list(APPEND environment
    LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/third_party_leaks.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1)
endif()
set(removed DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY)
set(fresh ${CMAKE_COMMAND} -DROOT=${QUILLMOSS_TEST_ROOT}
  -P ${CMAKE_CURRENT_LIST_DIR}/fresh_test_environment.cmake)
set_property(GLOBAL PROPERTY quillmoss_test_environment ${environment})
set_property(GLOBAL PROPERTY quillmoss_test_environment_removed ${removed})
set_property(GLOBAL PROPERTY quillmoss_fresh_test_environment ${fresh})

# The folders as a run finds them; the test test_environment empties them
# again before each ctest run, so that nothing one run stored reaches the
# next.
execute_process(COMMAND ${fresh} COMMAND_ERROR_IS_FATAL ANY)

list(TRANSFORM environment PREPEND "export '" OUTPUT_VARIABLE exports)
list(TRANSFORM exports APPEND "'")
list(JOIN exports "\n" exports)
list(JOIN removed " " unset)
file(WRITE ${QUILLMOSS_TEST_ROOT}/environment.sh
  "# The tests' environment for scripts; made by tests/support/test_environment.cmake.\n"
  "${exports}\nunset ${unset}\n")

# Gives the tests of the calling folder the environment, each with its own
# ENVIRONMENT entries after it: every test added so far, and those that
# gtest_discover_tests finds for the target DISCOVERED, with the entries
# DISCOVERED_ENVIRONMENT. Adds the test that empties the folders first.
# Call it after the folder's last test.
function(quillmoss_use_test_environment)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "DISCOVERED" "DISCOVERED_ENVIRONMENT")
  get_property(tests DIRECTORY PROPERTY TESTS)
  get_property(environment GLOBAL PROPERTY quillmoss_test_environment)
  get_property(removed GLOBAL PROPERTY quillmoss_test_environment_removed)
  get_property(fresh GLOBAL PROPERTY quillmoss_fresh_test_environment)
  list(TRANSFORM removed APPEND "=unset:")

  foreach(test IN LISTS tests)
    get_test_property(${test} ENVIRONMENT own)
    set(combined ${environment})
    if(own)
      list(APPEND combined ${own})
    endif()
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${combined}"
      ENVIRONMENT_MODIFICATION "${removed}" FIXTURES_REQUIRED test_environment)
  endforeach()

  # gtest_discover_tests passes no property whose value is a list (each
  # entry would be read as a property's name), so the tests it finds get
  # theirs from a file that ctest reads after the list of them.
  if(arg_DISCOVERED)
    set(combined ${environment} ${arg_DISCOVERED_ENVIRONMENT})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${arg_DISCOVERED}_environment.cmake)
    file(WRITE ${file}
      "if(${arg_DISCOVERED}_TESTS)\n"
      "  set_tests_properties(\${${arg_DISCOVERED}_TESTS} PROPERTIES\n"
      "    ENVIRONMENT [==[${combined}]==]\n"
      "    ENVIRONMENT_MODIFICATION [==[${removed}]==]\n"
      "    FIXTURES_REQUIRED test_environment)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  endif()

  add_test(NAME test_environment COMMAND ${fresh})
  set_tests_properties(test_environment PROPERTIES FIXTURES_SETUP test_environment)
endfunction()
