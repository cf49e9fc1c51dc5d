# Installs the build into a scratch prefix and checks what lands there: the
# two programs under their own names (never the build's generic ones), the
# desktop entry (which desktop-file-validate must accept), the icon and the
# manual pages.
#   cmake -DBUILD=DIR -DPREFIX=DIR -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(path bin/quillmoss bin/quillmoss-fetch share/applications/quillmoss.desktop
        share/icons/hicolor/scalable/apps/quillmoss.svg share/man/man1/quillmoss.1
        share/man/man1/quillmoss-fetch.1)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(path bin/browser bin/cli)
  if(EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "installed under the build's name: ${path}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/quillmoss-fetch --version RESULT_VARIABLE status
                OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^quillmoss-fetch [0-9]")
  message(FATAL_ERROR "the installed fetch tool does not run: ${status} ${version}")
endif()
execute_process(COMMAND desktop-file-validate ${PREFIX}/share/applications/quillmoss.desktop
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
