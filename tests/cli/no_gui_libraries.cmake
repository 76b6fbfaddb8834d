# Fails when the binary BINARY loads Qt Widgets or Qt Gui: the headless commands, the rules and the
# composition of writes work on the form as data and need neither (nor a display).
execute_process(COMMAND ldd ${BINARY} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${BINARY} failed (${status})")
endif()
if(NOT libraries MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd ${BINARY} does not list Qt Core; the check cannot be trusted:\n${libraries}")
endif()
if(libraries MATCHES "libQt6(Widgets|Gui)")
  message(FATAL_ERROR "${BINARY} links Qt Widgets or Qt Gui:\n${libraries}")
endif()
