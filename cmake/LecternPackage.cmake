# `cpack -G DEB` in the build directory makes a Debian package of what `cmake --install`
# installs, for the whole system under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lectern)
set(CPACK_PACKAGE_VENDOR Quellbrook)
set(CPACK_PACKAGE_CONTACT "Quellbrook <support@quellbrook.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quellbrook Text to Speech: reads text aloud and saves speech as MP3")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LECTERN_WEBSITE}")
# The desktop entries name the programs by the prefix at install time: it must be /usr
# there, not the staging directory.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time
# is named here: the X11 platform plugin, the voices' data and the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, espeak-ng-data, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, flite")
# Packaging does not build the tests first: they are no part of the package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
