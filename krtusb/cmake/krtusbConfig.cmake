# find_package(krtusb CONFIG) for programs of your own: the imported target
# krtusb::krtusb carries the header folder and the library.
include("${CMAKE_CURRENT_LIST_DIR}/krtusbTargets.cmake")
