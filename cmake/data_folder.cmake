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
install(DIRECTORY ${KESTOVA_DATA_DIR}/fonts DESTINATION share/kestova)
