# Makes what the packaging tests read, from a built tree, into a fresh OUTPUT folder:
#   cmake -D WHAT=install -D BUILD_DIR=<build> -D OUTPUT=<folder> -P prepare.cmake
#       installs with the prefix /usr under OUTPUT (DESTDIR), as a distribution package does;
#   cmake -D WHAT=package -D BUILD_DIR=<build> -D OUTPUT=<folder> -D CPACK=<cpack> -P prepare.cmake
#       builds the Debian package into OUTPUT.

file(REMOVE_RECURSE ${OUTPUT})
if(WHAT STREQUAL "install")
  set(ENV{DESTDIR} ${OUTPUT})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    COMMAND_ERROR_IS_FATAL ANY)
elseif(WHAT STREQUAL "package")
  execute_process(COMMAND ${CPACK} -G DEB -B ${OUTPUT} --config ${BUILD_DIR}/CPackConfig.cmake
    WORKING_DIRECTORY ${BUILD_DIR}
    COMMAND_ERROR_IS_FATAL ANY)
else()
  message(FATAL_ERROR "WHAT must be install or package, not '${WHAT}'")
endif()
