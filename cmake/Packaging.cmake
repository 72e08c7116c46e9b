# Debian packages with CPack (`cpack -G DEB` in the build folder), made from
# the same install rules that `cmake --install` and its tests use. Every
# install() names one of two components: runtime (programs, library,
# desktop files, manual pages) and development (header, pkg-config file,
# the link-time libkrtusb.so), packaged as varn16 and varn16-dev.
set(CPACK_PACKAGE_NAME varn16)
set(CPACK_PACKAGE_VENDOR "The USB-VARN-16 desktop programs authors")
set(CPACK_PACKAGE_CONTACT "USB-VARN-16 desktop programs authors <varn16@korvel.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

# The prefix goes to install() at packaging time, so that the rules that
# depend on it (the programs' RUNPATH) see /usr, whatever was configured.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Dependencies within the build (varn16-dev on varn16) get the exact version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME varn16)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME varn16-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
# The first line of each is the package's synopsis.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "Desktop programs for the USB-VARN-16 digital I/O board
The board guide (varn16-settings) shows a photograph of the USB-VARN-16
board and explains its parts and jumpers. The relay desk (relaydesk)
switches the 16 outputs and shows the 16 inputs, with a name for every
channel. The device library libkrtusb and its command-line tool krtusb
drive a virtual board when no board is attached.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "USB-VARN-16 device library: development files
The C header and pkg-config file of libkrtusb, the library that reads and
switches the USB-VARN-16 board, for building programs of your own.")
# The loader's cache is refreshed by a trigger, not by maintainer scripts.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/package/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

configure_file(${PROJECT_SOURCE_DIR}/data/package/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
# CPack passes on its own variables only.
set(CPACK_VARN_CHANGELOG ${PROJECT_BINARY_DIR}/package/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPolicyFiles.cmake)

# Debian policy: each package carries its copyright in machine-readable form.
foreach(component IN ITEMS runtime development)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
          COMPONENT ${component})
endforeach()

include(CPack)
