# Empties HOME, the XDG folders and the runtime folder of the tests' own
# environment (test_environment.cmake), keeping the font cache:
#   cmake -DROOT=FOLDER -P fresh_test_environment.cmake
if(NOT IS_ABSOLUTE "${ROOT}" OR NOT ROOT MATCHES "/test-environment$")
  message(FATAL_ERROR "ROOT must be a build folder's test-environment folder: ${ROOT}")
endif()
file(REMOVE_RECURSE ${ROOT}/home ${ROOT}/runtime)
file(MAKE_DIRECTORY ${ROOT}/home/.config ${ROOT}/home/.local/share ${ROOT}/home/.local/state
  ${ROOT}/home/.cache ${ROOT}/runtime ${ROOT}/font-cache)
# A runtime folder is the user's alone.
file(CHMOD ${ROOT}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
