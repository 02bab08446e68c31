# The Debian package (cpack -G DEB, or scripts/package.sh): the program, its
# data folder, a desktop menu entry and the icon rendered by tools/render_icon.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestova)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Kestova developers")
set(CPACK_PACKAGE_CONTACT "Kestova developers <kestova@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view physics game: build a vehicle, drive it over cardboard tracks")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)  # the debug info stays in the build tree
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The run-time libraries by their Debian 12 package names; Mesa's drivers give GL and EGL.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libx11-6, libepoxy0, libpng16-16, libbox2d2, libbullet3.24, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
