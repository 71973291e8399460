# Installs the exchange library and the routines beneath it as a CMake package:
#   find_package(Tarvik 1 CONFIG REQUIRED)
#   target_link_libraries(mycommand PRIVATE Tarvik::exchange)
# with the headers under include/tarvik/ (#include <tarvik/JwwGaibu.h>); or,
# from C or through another language's foreign-function interface, the shared
# library behind <tarvik/tarvik.h>:
#   target_link_libraries(mycommand PRIVATE Tarvik::tarvik)
# The Python package, with the library inside, goes to share/tarvik/python;
# the declarations for C#, Pascal and VBA to share/tarvik/csharp, pascal, vba.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(tarvik_util PROPERTIES EXPORT_NAME util)
set_target_properties(tarvik_exchange PROPERTIES EXPORT_NAME exchange)
set_target_properties(tarvik_c PROPERTIES EXPORT_NAME tarvik)
add_library(Tarvik::util ALIAS tarvik_util)
add_library(Tarvik::exchange ALIAS tarvik_exchange)
add_library(Tarvik::tarvik ALIAS tarvik_c)

# The public headers (the exchange object, its list of entity kinds, the
# routines, the platform seam), what they include, and nothing else.
set(TARVIK_PUBLIC_HEADERS
  exchange/JwwGaibu.h exchange/EntityKinds.h exchange/Records.h exchange/HostRules.h
  exchange/Markers.h exchange/GrowthRule.h exchange/MemLines.h
  util/MyFunc.h util/NumberText.h util/LocaleNumbers.h util/Rounding.h util/PlaneGeometry.h
  util/RgbColour.h util/TextCells.h util/FloatFormat.h util/Platform.h util/TextLines.h
  util/Unicode.h util/WordScan.h util/WordTricks.h util/PlatformMemory.h)

set(TARVIK_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Tarvik")
install(TARGETS tarvik_util tarvik_exchange tarvik_c EXPORT TarvikTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${TARVIK_PUBLIC_HEADERS} include/tarvik/tarvik.h
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/tarvik")
install(DIRECTORY "${CMAKE_BINARY_DIR}/python/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tarvik/python")
install(DIRECTORY bindings/ DESTINATION "${CMAKE_INSTALL_DATADIR}/tarvik")
if(WIN32)
  # For other linkers' import libraries of tarvik.dll.
  install(FILES "${CMAKE_BINARY_DIR}/capi/tarvik.def" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()
install(EXPORT TarvikTargets NAMESPACE Tarvik:: DESTINATION "${TARVIK_CONFIG_DIR}")
configure_package_config_file(cmake/TarvikConfig.cmake.in
  "${CMAKE_CURRENT_BINARY_DIR}/TarvikConfig.cmake" INSTALL_DESTINATION "${TARVIK_CONFIG_DIR}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/TarvikConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/TarvikConfig.cmake"
              "${CMAKE_CURRENT_BINARY_DIR}/TarvikConfigVersion.cmake"
        DESTINATION "${TARVIK_CONFIG_DIR}")
