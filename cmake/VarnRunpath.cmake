# Where programs look for the device library: $ORIGIN/../<libdir>, in the
# build tree and installed alike, because the library is built into that
# folder of the build tree (VARN_LIBRARY_BUILD_DIR). Linking the installed
# path from the start leaves install nothing to rewrite: CMake's rewrite
# needs room, which it pads with empty RUNPATH entries, and the loader reads
# an empty entry as the current folder.
set(VARN_LIBRARY_BUILD_DIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}")

# varn_find_library_beside_bin(<target>): for installed programs that link
# the device library.
function(varn_find_library_beside_bin target)
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endfunction()

# The executables and shared libraries defined in dir and below it.
function(varn_collect_binaries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(binaries)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      list(APPEND binaries "$<TARGET_FILE:${target}>")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    varn_collect_binaries(${subdirectory} more)
    list(APPEND binaries ${more})
  endforeach()
  set(${out} ${binaries} PARENT_SCOPE)
endfunction()

# varn_add_runpath_test(): a test that no binary of this project carries
# an empty or relative RUNPATH entry. Call it after every add_subdirectory.
function(varn_add_runpath_test)
  varn_collect_binaries(${PROJECT_SOURCE_DIR} binaries)
  add_test(NAME runpath COMMAND ${PROJECT_SOURCE_DIR}/tests/runpath/check-runpath.sh ${binaries})
endfunction()
