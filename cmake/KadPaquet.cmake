# What `cmake --install` puts in place, and the Debian package CPack builds from it
# (scripts/paquet). The launcher kad-lanceur prepares ~/Kad on first use and starts Kad there;
# it finds kad and kad-typmodem beside it and the modem types in ../share/kad. Nothing refers to
# the simulator's installed path: the demo and the tests run it from the build tree.
include(GNUInstallDirs)

set(KAD_PROGRAMMES kad kad-typmodem)
if(TARGET kad-outil)
  list(APPEND KAD_PROGRAMMES kad-outil)
endif()
install(TARGETS ${KAD_PROGRAMMES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The terminal simulator is a test tool: shipped for the demo and for trials, out of the PATH.
set(KAD_OUTILS_PRIVES kt2200-sim)
set(KAD_REPERTOIRE_PRIVE lib/kad)
install(TARGETS ${KAD_OUTILS_PRIVES} RUNTIME DESTINATION ${KAD_REPERTOIRE_PRIVE})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/resources/paquet/kad-lanceur DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/typmodem.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/kad)
install(FILES ${PROJECT_SOURCE_DIR}/resources/paquet/kad.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Manual pages and the changelog go in compressed, as Debian wants them; -n keeps the name and
# date out of the archive, so that two builds give the same bytes.
set(KAD_PAGES_MANUEL kad kad-lanceur kad-typmodem)
if(TARGET kad-outil)
  list(APPEND KAD_PAGES_MANUEL kad-outil)
endif()
set(KAD_DOC_PAQUET ${CMAKE_BINARY_DIR}/paquet)
file(MAKE_DIRECTORY ${KAD_DOC_PAQUET})
set(KAD_FICHIERS_COMPRIMES)
# The changelog names each version by hand; the package test makes sure its top entry is this one.
set(kad_a_comprimer ${PROJECT_SOURCE_DIR}/resources/paquet/changelog)
foreach(page ${KAD_PAGES_MANUEL})
  list(APPEND kad_a_comprimer ${PROJECT_SOURCE_DIR}/resources/paquet/man/${page}.1)
endforeach()
foreach(source ${kad_a_comprimer})
  get_filename_component(nom ${source} NAME)
  set(comprime ${KAD_DOC_PAQUET}/${nom}.gz)
  add_custom_command(OUTPUT ${comprime}
                     COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${comprime}
                     DEPENDS ${source} VERBATIM)
  list(APPEND KAD_FICHIERS_COMPRIMES ${comprime})
endforeach()
add_custom_target(kad-documentation ALL DEPENDS ${KAD_FICHIERS_COMPRIMES})
foreach(page ${KAD_PAGES_MANUEL})
  install(FILES ${KAD_DOC_PAQUET}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The version has no Debian revision: a native package, whose changelog is changelog.gz.
install(FILES ${KAD_DOC_PAQUET}/changelog.gz ${PROJECT_SOURCE_DIR}/resources/paquet/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kad)

# Builds what the package holds and nothing else (scripts/paquet).
add_custom_target(kad-programmes)
add_dependencies(kad-programmes ${KAD_PROGRAMMES} ${KAD_OUTILS_PRIVES} kad-documentation)
set(KAD_TAILLES_ICONE 16 32 48 64 128 256)
foreach(taille ${KAD_TAILLES_ICONE})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icones/kad-${taille}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps RENAME kad.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ORVAK")
# No public address yet: the reserved domain .invalid says so (lintian refuses localhost).
set(CPACK_PACKAGE_CONTACT "Équipe Kad <kad@kad.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestion des temps de présence avec les badgeuses KT2200")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kad collecte les pointages des badgeuses KT2200 (port série et modem),\n"
    "applique les règles d'arrondi de chaque employé, permet de corriger les\n"
    "semaines et imprime les états de présence. Le lanceur kad-lanceur prépare\n"
    "le répertoire ~/Kad à la première utilisation.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Libraries come from the programs themselves when dpkg-shlibdeps is there; the reports' font
# is not a library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
find_program(KAD_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KAD_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libc6, libstdc++6, libsqlite3-0, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4),"
         " libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6serialport6 (>= 6.4),"
         " libqt6network6 (>= 6.4)")
endif()
include(CPack)

# The installed tree holds every file where Debian wants it, the desktop entry validates, the
# manual pages read cleanly, and the launcher prepares ~/Kad on first use.
add_test(NAME paquet_installation
         COMMAND sh ${PROJECT_SOURCE_DIR}/tests/paquet/verifier_installation.sh ${CMAKE_BINARY_DIR}
                 ${PROJECT_VERSION} "$<JOIN:${KAD_PROGRAMMES}, >" "$<JOIN:${KAD_OUTILS_PRIVES}, >"
                 "$<JOIN:${KAD_PAGES_MANUEL}, >")
