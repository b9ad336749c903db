# Encodes the station report's frames with the built program's "roq" command,
# headless, in a tree of its own:
#   cmake -DVORN3=<program> -DTREE=<tree> -P EncodeVideo.cmake
# The frames and their parameter file lie in <tree>/B/base/video/frames; the
# video lands in <tree>/S/brask/video/vorn_report.roq.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(
  COMMAND ${VORN3} +set fs_basepath ${TREE}/B +set fs_savepath ${TREE}/S +set fs_configpath ${TREE}/C
    +set net_serverDedicated 1 +roq video/frames/report.par +quit
  RESULT_VARIABLE result
  OUTPUT_FILE ${TREE}/roq.log
  ERROR_FILE ${TREE}/roq.log)
if(NOT result EQUAL 0 OR NOT EXISTS ${TREE}/S/brask/video/vorn_report.roq)
  file(READ ${TREE}/roq.log log)
  message(FATAL_ERROR "roq failed (${result}):\n${log}")
endif()
