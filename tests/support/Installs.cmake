# The test and benchmark programs' composition: a program other than vorn3
# has the services it links installed in the framework's pointers as the
# program's composition (engine/Composition.cpp) installs them, each service
# library by the units of installs/ named below. A program that links the
# engine itself is composed as the program is. Included by tests/ and bench/,
# whichever comes first; each then calls vorn3_install_services_here().
include_guard(GLOBAL)

set(VORN3_INSTALLS_DIR ${CMAKE_CURRENT_LIST_DIR}/installs)
# service library: its units (the self-contained build's stand-ins where it
# lacks the device or the render system).
set(VORN3_INSTALLS_vorn3_renderer RendererInstalls.cpp)
set(VORN3_INSTALLS_vorn3_sound SoundShaderInstalls.cpp)
if(VORN3_SELF_CONTAINED_ONLY)
  list(APPEND VORN3_INSTALLS_vorn3_sound SoundNoDeviceInstalls.cpp)
  set(VORN3_INSTALLS_vorn3_gui GuiNoneInstalls.cpp)
else()
  # The console and the user-command generator run over the platform.
  set(VORN3_INSTALLS_vorn3_platform ConsoleInputInstalls.cpp)
  list(APPEND VORN3_INSTALLS_vorn3_renderer RenderSystemInstalls.cpp)
  list(APPEND VORN3_INSTALLS_vorn3_sound SoundSystemInstalls.cpp)
  set(VORN3_INSTALLS_vorn3_gui GuiInstalls.cpp)
  set(VORN3_INSTALLS_vorn3_engine EngineInstalls.cpp)
endif()
set(VORN3_INSTALLS_vorn3_network NetworkInstalls.cpp)
set(VORN3_INSTALLS_vorn3_game GameInstalls.cpp)
set(VORN3_INSTALLED_LIBRARIES vorn3_platform vorn3_renderer vorn3_sound vorn3_gui vorn3_network vorn3_game vorn3_engine)

foreach(library ${VORN3_INSTALLED_LIBRARIES})
  if(TARGET ${library} AND VORN3_INSTALLS_${library})
    list(TRANSFORM VORN3_INSTALLS_${library} PREPEND ${VORN3_INSTALLS_DIR}/ OUTPUT_VARIABLE units)
    add_library(${library}_installs OBJECT ${units})
    # The units see the service's headers as its own sources do.
    target_link_libraries(${library}_installs PRIVATE ${library})
  endif()
endforeach()

# The libraries `target` links, directly or through the libraries it links.
function(vorn3_linked_libraries target out)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  while(queue)
    list(POP_FRONT queue library)
    if(library MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(library ${CMAKE_MATCH_1})
    endif()
    if(NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(next ${library} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Links into `target` the units of every service library it is made of.
function(vorn3_install_services target)
  vorn3_linked_libraries(${target} linked)
  if(vorn3_engine IN_LIST linked AND TARGET vorn3_engine_installs)
    target_link_libraries(${target} PRIVATE vorn3_engine_installs)
    return()
  endif()
  foreach(library ${VORN3_INSTALLED_LIBRARIES})
    if(library IN_LIST linked AND TARGET ${library}_installs)
      target_link_libraries(${target} PRIVATE ${library}_installs)
    endif()
  endforeach()
endfunction()

# Every program of the calling folder and the folders below it, once they
# are all defined: at the end of the calling folder.
function(vorn3_install_services_below directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      vorn3_install_services(${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    vorn3_install_services_below(${subdirectory})
  endforeach()
endfunction()
macro(vorn3_install_services_here)
  cmake_language(DEFER CALL vorn3_install_services_below ${CMAKE_CURRENT_SOURCE_DIR})
endmacro()
