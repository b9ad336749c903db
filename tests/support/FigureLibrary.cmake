# The figure "vorn" and the pulse rifle described once, with the md5 writers: the build's figure
# generator and the tests both link it, so the game's vorn.md5mesh and every
# skeletal fixture are the one figure. Included by data/ and tests/support/,
# whichever comes first; the big-endian build has no data/.
include_guard(GLOBAL)
add_library(vorn3_figure STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Md5AnimWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5MeshWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PulseRifle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkeletalFigure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VornFigure.cpp)
target_link_libraries(vorn3_figure PUBLIC vorn3_lib)
