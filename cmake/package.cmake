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
# The interface is Japanese: without a Japanese font its texts are empty boxes, and without
# Qt's translations the file and colour dialogs speak English. The sound library is loaded
# at the first sound, so it is named here rather than found by its link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcanberra0, fonts-ipafont-gothic | fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n")
# Chimes through the desktop's sound server (libcanberra alone plays through ALSA), and the
# desktop's opener for the link label.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, xdg-utils")

# What Debian asks of every package: the licence in its machine-readable copyright file,
# and the package's changelog, compressed as Debian compresses it.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
execute_process(COMMAND date -u -R -d ${RAVIX_RELEASE_DATE} OUTPUT_VARIABLE RAVIX_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.Debian.in changelog.Debian @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT changelog.Debian.gz
                   COMMAND ${GZIP_PROGRAM} -9 -n -c changelog.Debian > changelog.Debian.gz
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian)
add_custom_target(ravix_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ravix)

include(CPack)
