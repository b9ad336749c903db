# Runs net_replay on the log (under the emulator in the cross build) and
# compares what it printed with the host's recorded output.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${emulator} ${REPLAY} ${LOG} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "net_replay failed: ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT printed STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/net-loss.replay.printed "${printed}")
  message(FATAL_ERROR "net_replay printed otherwise than the host: see net-loss.replay.printed")
endif()
