# Where programs look for the device library: $ORIGIN/../<libdir>, in the
# build tree and installed alike, because the library is built into that
# folder of the build tree (VARN_LIBRARY_BUILD_DIR). Linking the installed
# path from the start leaves install nothing to rewrite: CMake's rewrite
# needs room, which it pads with empty RUNPATH entries, and the loader reads
# an empty entry as the current folder.
set(VARN_LIBRARY_BUILD_DIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}")

# The folders the loader searches without being told; a library installed
# into one of them needs no RUNPATH, and Debian forbids one there. /usr/local
# is not among them: its cache entry exists only once ldconfig has run.
set(VARN_SYSTEM_LIBRARY_DIRS ${CMAKE_C_IMPLICIT_LINK_DIRECTORIES} /lib /usr/lib)
list(REMOVE_DUPLICATES VARN_SYSTEM_LIBRARY_DIRS)

# varn_install_program(<target> <component>): installs a program that links
# the device library, as part of the component (the package) named. The
# prefix is known only at install time (`cmake --install --prefix`, the
# package's /usr), so that is when the RUNPATH is dropped for a prefix whose
# library folder the loader searches anyway.
function(varn_install_program target component)
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS ${target} COMPONENT ${component})
  install(CODE "
    set(VARN_PROGRAM \"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")
    set(VARN_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(VARN_SYSTEM_LIBRARY_DIRS \"${VARN_SYSTEM_LIBRARY_DIRS}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/DropSystemRunpath.cmake\")
  " COMPONENT ${component})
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
# an empty or relative RUNPATH entry, and one that an install carries a
# RUNPATH where it needs one only. Call it after every add_subdirectory.
function(varn_add_runpath_test)
  varn_collect_binaries(${PROJECT_SOURCE_DIR} binaries)
  add_test(NAME runpath COMMAND ${PROJECT_SOURCE_DIR}/tests/runpath/check-runpath.sh ${binaries})
  add_test(NAME runpath_installed
           COMMAND ${PROJECT_SOURCE_DIR}/tests/runpath/check-installed-runpath.sh ${PROJECT_BINARY_DIR} ${CMAKE_INSTALL_LIBDIR})
endfunction()
