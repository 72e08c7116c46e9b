# Run at install time, after VARN_PROGRAM (relative to the prefix) is
# installed: removes its RUNPATH when the prefix's library folder
# (VARN_LIBDIR) is one of VARN_SYSTEM_LIBRARY_DIRS.
cmake_path(ABSOLUTE_PATH VARN_LIBDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE libdir)
string(REGEX REPLACE "(.)/$" "\\1" libdir "${libdir}")
# list(FIND): install scripts run under the oldest policies, without IN_LIST.
list(FIND VARN_SYSTEM_LIBRARY_DIRS "${libdir}" system_index)
if(system_index GREATER -1)
  cmake_path(ABSOLUTE_PATH VARN_PROGRAM BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE program)
  message(STATUS "No RUNPATH: ${libdir} is searched by the loader: $ENV{DESTDIR}${program}")
  file(RPATH_REMOVE FILE "$ENV{DESTDIR}${program}")
endif()
