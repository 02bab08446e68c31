# The game's data folder in the build tree, laid out as it is installed
# (<prefix>/bin/kestova finds <prefix>/share/kestova), so build/app/kestova,
# the tests and the tools find build/share/kestova the same way:
#   assets/  a link to the checkout's assets, so authors see their edits at once
#   fonts/   the OFL Quicksand faces and their licence, copied from Debian's fonts-quicksand
set(KESTOVA_DATA_DIR ${CMAKE_BINARY_DIR}/share/kestova)
set(KESTOVA_FONT_DIR /usr/share/fonts/truetype/quicksand CACHE PATH "Where the Quicksand font files are copied from")
set(KESTOVA_FONT_LICENSE /usr/share/doc/fonts-quicksand/copyright CACHE FILEPATH "The font's licence file")

foreach(face Quicksand-Regular.ttf Quicksand-Bold.ttf)
  if(NOT EXISTS ${KESTOVA_FONT_DIR}/${face})
    message(FATAL_ERROR "The font ${KESTOVA_FONT_DIR}/${face} is missing: install Debian's fonts-quicksand "
                        "(scripts/setup.sh does) or set KESTOVA_FONT_DIR.")
  endif()
  # configure_file reruns the copy whenever the source file changes.
  configure_file(${KESTOVA_FONT_DIR}/${face} ${KESTOVA_DATA_DIR}/fonts/${face} COPYONLY)
endforeach()
if(EXISTS ${KESTOVA_FONT_LICENSE})
  configure_file(${KESTOVA_FONT_LICENSE} ${KESTOVA_DATA_DIR}/fonts/LICENSE-Quicksand COPYONLY)
endif()
if(NOT EXISTS ${KESTOVA_DATA_DIR}/assets)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${KESTOVA_DATA_DIR}/assets SYMBOLIC)
endif()

include(GNUInstallDirs)
# The program looks for its data at ../share/kestova from its own folder.
set(CMAKE_INSTALL_BINDIR bin)
set(CMAKE_INSTALL_DATADIR share)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/kestova/assets)
# The fonts: installed under /usr (the Debian package, which depends on fonts-quicksand)
# they are links to Debian's own files, so the system keeps one copy of each; anywhere
# else (cmake --install --prefix DIR) they are copied and the folder stands by itself.
# The links are absolute: an unpacked copy of the package (scripts/check_install.sh) finds them too.
install(CODE "set(kestova_fonts \"${KESTOVA_DATA_DIR}/fonts\")\nset(kestova_font_dir \"${KESTOVA_FONT_DIR}\")")
install(CODE [[
  set(to "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/kestova/fonts")
  file(MAKE_DIRECTORY "${to}")
  set(link OFF)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND kestova_font_dir STREQUAL "/usr/share/fonts/truetype/quicksand")
    set(link ON)
  endif()
  foreach(face Quicksand-Regular.ttf Quicksand-Bold.ttf)
    file(REMOVE "${to}/${face}")
    if(link)
      message(STATUS "Linking: ${to}/${face} -> ${kestova_font_dir}/${face}")
      file(CREATE_LINK "${kestova_font_dir}/${face}" "${to}/${face}" SYMBOLIC)
    else()
      message(STATUS "Installing: ${to}/${face}")
      file(COPY "${kestova_fonts}/${face}" DESTINATION "${to}")
    endif()
  endforeach()
  if(NOT link AND EXISTS "${kestova_fonts}/LICENSE-Quicksand")
    file(COPY "${kestova_fonts}/LICENSE-Quicksand" DESTINATION "${to}")
  endif()
]])
