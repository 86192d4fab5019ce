# What `cmake --install` puts in place, and the Debian package CPack builds from it
# (scripts/paquet). The launcher kad-lanceur prepares ~/Kad on first use and starts Kad there;
# it finds kad and kad-typmodem beside it and the modem types in ../share/kad.
include(GNUInstallDirs)

set(KAD_PROGRAMMES kad kt2200-sim kad-typmodem)
if(TARGET kad-outil)
  list(APPEND KAD_PROGRAMMES kad-outil)
endif()
install(TARGETS ${KAD_PROGRAMMES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Builds what the package holds and nothing else (scripts/paquet).
add_custom_target(kad-programmes)
add_dependencies(kad-programmes ${KAD_PROGRAMMES})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/resources/paquet/kad-lanceur DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/typmodem.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/kad)
install(FILES ${PROJECT_SOURCE_DIR}/resources/paquet/kad.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(KAD_TAILLES_ICONE 16 32 48 64 128 256)
foreach(taille ${KAD_TAILLES_ICONE})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icones/kad-${taille}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps RENAME kad.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ORVAK")
set(CPACK_PACKAGE_CONTACT "Équipe Kad <kad@localhost>")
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
         " libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6serialport6 (>= 6.4)")
endif()
include(CPack)

# The installed tree holds every file, the desktop entry validates, and the launcher prepares
# ~/Kad on first use.
add_test(NAME paquet_installation
         COMMAND sh ${PROJECT_SOURCE_DIR}/tests/paquet/verifier_installation.sh ${CMAKE_BINARY_DIR}
                 ${KAD_PROGRAMMES})
