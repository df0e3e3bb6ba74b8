# A Debian package of what `cmake --install` puts in place (scripts/package builds it).
# The libraries the program links are found by dpkg-shlibdeps; the dependencies it cannot
# see are listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravix)
set(CPACK_PACKAGE_VENDOR morvane)
set(CPACK_PACKAGE_CONTACT "morvane <ravix@morvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop clock with a Japanese interface")
# The long description, wrapped as Debian control files want it.
set(CPACK_PACKAGE_DESCRIPTION
    "ravix (ポラベル) shows the time in a small borderless window that stays above\n\
other windows, drifts slowly across the screen or sits pinned in a corner, and\n\
can be dragged anywhere with the mouse. It rings hourly and at a set time, runs\n\
a countdown, and its menu starts your favourite programs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/morvane/ravix)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is Japanese: without a Japanese font its texts are empty boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk | fonts-japanese-gothic")
# Chimes through the desktop's sound server (libcanberra alone plays through ALSA), and the
# desktop's opener for the link label.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, xdg-utils")

include(CPack)
