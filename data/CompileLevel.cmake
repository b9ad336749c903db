# Compiles one level with the built program, headless, in a tree of its own:
#   cmake -DVORN3=<program> -DTREE=<tree> -DMAP=<name> [-DAREAS=<count>] -P CompileLevel.cmake
# The tree's B/base holds the sources; the compiled files land below S/brask.
# The program's output goes to <tree>/dmap.log, printed when it fails.
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(
  COMMAND ${VORN3} +set fs_basepath ${TREE}/B +set fs_savepath ${TREE}/S +set fs_configpath ${TREE}/C
    +set net_serverDedicated 1 +set net_allowCheats 1 +dmap ${MAP} +quit
  RESULT_VARIABLE result
  OUTPUT_FILE ${TREE}/dmap.log
  ERROR_FILE ${TREE}/dmap.log)
if(NOT result EQUAL 0 OR NOT EXISTS ${TREE}/S/brask/maps/${MAP}.proc OR NOT EXISTS ${TREE}/S/brask/maps/${MAP}.cm)
  file(READ ${TREE}/dmap.log log)
  message(FATAL_ERROR "dmap ${MAP} failed (${result}):\n${log}")
endif()
# A level that compiles into other areas than it was drawn with is refused.
if(DEFINED AREAS)
  file(READ ${TREE}/dmap.log log)
  # The count is printed right-aligned in five columns.
  string(LENGTH "${AREAS}" digits)
  math(EXPR pad "5 - ${digits}")
  string(REPEAT " " ${pad} spaces)
  string(FIND "${log}" "\n${spaces}${AREAS} areas\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "dmap ${MAP} did not give ${AREAS} areas:\n${log}")
  endif()
endif()
