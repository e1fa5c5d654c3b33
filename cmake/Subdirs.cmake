# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order. A
# new folder needs nothing more than its own CMakeLists.txt: the next build notices it and
# configures again.
macro(halvex_add_subdirs)
  file(GLOB _halvex_children CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _halvex_children)
  foreach(_c IN LISTS _halvex_children)
    get_filename_component(_c ${_c} DIRECTORY)
    add_subdirectory(${_c})
  endforeach()
endmacro()
