# The Debian package (cpack -G DEB, or scripts/package.sh): the program, its
# data folder, a desktop menu entry, the icon rendered by tools/render_icon, the
# manual page, and the copyright and changelog files Debian asks for
# (scripts/check_install.sh runs lintian over it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestova developers")
set(CPACK_PACKAGE_CONTACT "Seed 6ae94153 maintainers <maintainers@users.noreply.c-seed-6ae94153.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view physics game: build a vehicle, drive it over cardboard tracks")
set(CPACK_PACKAGE_DESCRIPTION "Drag wheels and boosters onto a vehicle's body and press PLAY: the vehicle
drives itself over curved cardboard tracks, smashes cup pyramids and road
blocks and picks up coins, and you fire its boosters with buttons on the
screen. Finishing a level pays coins to spend on new skins; touching the floor
loses it. Made for a phone held upright; on the desktop it opens a portrait
window played with the mouse or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)  # the debug info stays in the build tree
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The run-time libraries by their Debian 12 package names; Mesa's drivers give GL and EGL.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libx11-6, libepoxy0, libpng16-16, libbox2d2, libbullet3.24, libgl1, libegl1, fonts-quicksand")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
# Debian's documentation files: the copyright and, compressed, the changelog (a native
# package: changelog.gz).
set(KESTOVA_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${KESTOVA_CHANGELOG}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${KESTOVA_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(kestova_changelog ALL DEPENDS ${KESTOVA_CHANGELOG})
add_dependencies(kestova kestova_changelog)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KESTOVA_CHANGELOG} DESTINATION share/doc/kestova)
include(CPack)
