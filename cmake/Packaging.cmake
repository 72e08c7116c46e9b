# Debian packages with CPack (`cpack -G DEB` in the build folder), made from
# the same install rules that `cmake --install` and its tests use. Every
# install() names the component, and so the package, it belongs to: one
# package per role, so that a program linked against the library pulls in
# the library alone.
set(CPACK_PACKAGE_NAME varn16)
set(CPACK_PACKAGE_VENDOR "The USB-VARN-16 desktop programs authors")
set(CPACK_PACKAGE_CONTACT "USB-VARN-16 desktop programs authors <varn16@korvel.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# `cpack -D CPACK_PACKAGE_VERSION=…` gives the same tree another package
# version (the packages' test builds an older one to upgrade from).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

# The prefix goes to install() at packaging time, so that the rules that
# depend on it (the programs' RUNPATH) see /usr, whatever was configured.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_STRIP_FILES ON)

# The library's package is named after its SONAME (libkrtusb.so.1).
get_target_property(krtusb_soversion krtusb SOVERSION)
set(varn_library_package libkrtusb${krtusb_soversion})

# component | package | section | synopsis, then the long description (no
# semicolons: they would split the list)
set(varn_packages
  "library|${varn_library_package}|libs|USB-VARN-16 device library (virtual and remote boards)
libkrtusb is the device library of the USB-VARN-16 digital I/O board (16
relay or FET outputs, 16 isolated inputs): the calls programs use to find
the devices, read their inputs and outputs and switch the outputs. This
library switches no hardware of its own. It drives the boards the board
configuration file (KRTUSB_CONFIG) names, or one virtual USB-VARN-16 at
index 0 without one: virtual boards, which every process of a user shares
and the krtusb tool inspects and changes, and remote boards, served from
another machine by krtusb-mqtt over an MQTT broker. A real board attached
to this machine is driven by putting the board maker's library in this
one's place."
  "development|libkrtusb-dev|libdevel|USB-VARN-16 device library: development files
The C header, the pkg-config file and the CMake package configuration of
libkrtusb, the device library of the USB-VARN-16 digital I/O board, for
building programs of your own: pkg-config --cflags --libs krtusb, or
find_package(krtusb CONFIG REQUIRED) and the target krtusb::krtusb."
  "cli|krtusb|electronics|command-line tool of the USB-VARN-16 device library
krtusb lists the devices libkrtusb sees, reads and switches their outputs,
and drives the virtual board the library uses: plug devices in and out,
set the levels at the inputs, wire inputs to outputs, inject transfer
faults and watch every change, as text or JSON lines for scripts."
  "mqtt|krtusb-mqtt|electronics|bridge of a USB-VARN-16 board to an MQTT broker
krtusb-mqtt puts one board on an MQTT broker: home-automation hubs switch
its outputs and see its inputs, and a hub that reads discovery messages
finds all 32 channels by itself. It comes with a system and a user
systemd unit, neither of them enabled on installation."
  "relaydesk|relaydesk|electronics|relay and input panel for the USB-VARN-16 board
relaydesk switches the 16 outputs of a USB-VARN-16 board with a click and
shows its 16 inputs, read once a second, with a name for every channel
that is kept between runs. It drives the boards libkrtusb drives: the
virtual and remote boards of this build's library, or a real one when the
maker's library takes its place."
  "settings|varn16-settings|electronics|interactive board guide of the USB-VARN-16 board
varn16-settings shows a photograph of the USB-VARN-16 digital I/O board
with its parts highlighted: hover a part to see what it does, and change
the power-selection jumper right in the picture.")

set(CPACK_COMPONENTS_ALL)
foreach(entry IN LISTS varn_packages)
  string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$" matched "${entry}")
  set(component ${CMAKE_MATCH_1})
  string(TOUPPER ${component} upper)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${CMAKE_MATCH_2})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${CMAKE_MATCH_3})
  set(CPACK_DEBIAN_${upper}_DESCRIPTION "${CMAKE_MATCH_4}")
  # Debian policy: each package carries its copyright in machine-readable form.
  install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CMAKE_MATCH_2} COMPONENT ${component})
endforeach()

# Before the split by role, varn16 held the programs and the library and
# varn16-dev the development files; the packages that now hold those files
# take them over, and apt removes the old ones.
foreach(component IN ITEMS library cli mqtt relaydesk settings development)
  string(TOUPPER ${component} upper)
  set(earlier "varn16 (<< 1.0.1~)")
  if(component STREQUAL "development")
    set(earlier "varn16-dev (<< 1.0.1~)")
  endif()
  set(CPACK_DEBIAN_${upper}_PACKAGE_BREAKS "${earlier}")
  set(CPACK_DEBIAN_${upper}_PACKAGE_REPLACES "${earlier}")
endforeach()

# The programs' own translations are in their packages; the toolkit's texts
# (standard buttons, the option lines of --help) come from Qt's.
foreach(component IN ITEMS cli mqtt relaydesk settings)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SUGGESTS "qt6-translations-l10n")
endforeach()

# Dependencies come from the binaries (dpkg-shlibdeps). The library's
# package declares its shlibs line (written by DebianPolicyFiles with the
# package version), and the same line is handed to dpkg-shlibdeps as
# shlibs.local for the other packages, since the library is not installed
# where it would look. Only the headers ask for the very same version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VARN_LIBRARY_BUILD_DIR})
set(CPACK_VARN_SHLIBS_ENTRY "libkrtusb ${krtusb_soversion} ${varn_library_package}")
set(CPACK_VARN_SHLIBS_FILE ${PROJECT_BINARY_DIR}/package/shlibs)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
# The library loads the MQTT client library when a remote board is made,
# so its binary does not name it.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libmosquitto1")

# The loader's cache is refreshed by a trigger; DebianLibraryScripts drops
# the ldconfig calls CPack writes into maintainer scripts of its own.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/package/library/triggers
                                               ${CPACK_VARN_SHLIBS_FILE})
set(CPACK_VARN_LIBRARY_PACKAGE ${varn_library_package})
set(CPACK_DEBIAN_MQTT_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/data/package/krtusb-mqtt/postinst
    ${PROJECT_SOURCE_DIR}/data/package/krtusb-mqtt/prerm
    ${PROJECT_SOURCE_DIR}/data/package/krtusb-mqtt/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# CPack passes on its own variables only.
set(CPACK_VARN_CHANGELOG_TEMPLATE ${PROJECT_SOURCE_DIR}/data/package/changelog.in)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPolicyFiles.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLibraryScripts.cmake)

include(CPack)
