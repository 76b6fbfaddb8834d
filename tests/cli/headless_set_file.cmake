# "set --file" through the binary built from src/cli alone, with no display and a platform that
# a GUI could not start on: the file is edited all the same (the form is data, no window).
set(file "${WORK_DIR}/headless-set-file.cfg")
file(COPY_FILE ${SOURCE} ${file})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
          ${BINARY} set --file ${file} "Access Point Name=headless.apn"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "set --file exited with ${status}:\n${out}\n${err}")
endif()
file(READ ${file} edited)
if(NOT edited MATCHES "headless\\.apn")
  message(FATAL_ERROR "set --file did not put the value in the file:\n${edited}")
endif()
