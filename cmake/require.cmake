# Every part of the product is built: a package the build needs and cannot find stops the configure step
# with the Debian package that brings it (scripts/deps.sh installs them all), never leaves a part out.

# vorlund_require_qt(<debian package> <Qt component>...)
function(vorlund_require_qt package)
  find_package(Qt6 6.4 QUIET COMPONENTS ${ARGN})
  foreach(component ${ARGN})
    if(NOT TARGET Qt6::${component})
      message(FATAL_ERROR "Qt ${component} not found: install the Debian package ${package} "
        "(scripts/deps.sh installs every package the build needs)")
    endif()
  endforeach()
endfunction()

# vorlund_require_pkg(<prefix> <debian package> <pkg-config module>...): an imported PkgConfig::<prefix>.
function(vorlund_require_pkg prefix package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${ARGN})
  if(NOT ${prefix}_FOUND)
    message(FATAL_ERROR "${ARGN} not found: install the Debian package ${package} "
      "(scripts/deps.sh installs every package the build needs)")
  endif()
endfunction()

# vorlund_require_cmake(<package> <debian package> [components]): a CMake package found or a stop.
macro(vorlund_require_cmake name package)
  find_package(${name} QUIET ${ARGN})
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} not found: install the Debian package ${package} "
      "(scripts/deps.sh installs every package the build needs)")
  endif()
endmacro()

# vorlund_require_file(<path> <debian package>): a data file the build reads.
function(vorlund_require_file path package)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} not found: install the Debian package ${package} "
      "(scripts/deps.sh installs every package the build needs)")
  endif()
endfunction()
