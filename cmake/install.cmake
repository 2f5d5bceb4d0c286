# `cmake --install build --prefix P`: the program's folder under P/lib/vorlund (the game finds its files
# beside the real program), P/bin/vorlund and P/bin/vorlund-board as links to it, the desktop entry, icons
# and AppStream metadata under P/share. `cmake --build build --target package` makes a Debian package of it.
set(VORLUND_APP_ID org.vorlund.Vorlund)
set(VORLUND_INSTALL_DIR lib/vorlund)

install(TARGETS vorlund RUNTIME DESTINATION ${VORLUND_INSTALL_DIR})
install(TARGETS vorlund_sound_module vorlund_net_module vorlund_board LIBRARY DESTINATION ${VORLUND_INSTALL_DIR})
install(TARGETS vorlund-board RUNTIME DESTINATION ${VORLUND_INSTALL_DIR})
install(DIRECTORY ${VORLUND_OUT_DIR}/graphics ${VORLUND_OUT_DIR}/sound ${VORLUND_OUT_DIR}/music
  DESTINATION ${VORLUND_INSTALL_DIR})
install(FILES ${VORLUND_OUT_DIR}/0.map ${VORLUND_OUT_DIR}/7.map ${VORLUND_OUT_DIR}/8.map
  ${VORLUND_OUT_DIR}/readme.html DESTINATION ${VORLUND_INSTALL_DIR})
install(DIRECTORY ${VORLUND_ICON_DIR}/ DESTINATION share/icons/hicolor)
configure_file(${PROJECT_SOURCE_DIR}/data/linux/${VORLUND_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${VORLUND_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VORLUND_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The links and the files naming installed paths are made at install time, when the prefix is known
# (`--prefix` may differ from the one configured).
set(VORLUND_LINKS vorlund vorlund-board)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/bin\" \"\${root}/share/applications\")
  foreach(program ${VORLUND_LINKS})
    file(REMOVE \"\${root}/bin/\${program}\")
    file(CREATE_LINK ../${VORLUND_INSTALL_DIR}/\${program} \"\${root}/bin/\${program}\" SYMBOLIC)
  endforeach()
  set(VORLUND_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/bin/vorlund\")
  configure_file(\"${PROJECT_SOURCE_DIR}/data/linux/${VORLUND_APP_ID}.desktop.in\"
    \"\${root}/share/applications/${VORLUND_APP_ID}.desktop\" @ONLY)
")
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/data/linux/vorlund-board.service.in\"
    \"\${root}/lib/systemd/user/vorlund-board.service\" @ONLY)
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlund)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlund developers")
set(CPACK_PACKAGE_CONTACT "The Vorlund developers <developers@vorlund.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game about training and fighting chickens")
set(CPACK_PACKAGE_DESCRIPTION "Walk a tile world as one of seven trainers, catch wild chickens of six types, \
train and heal them in town and climb eight tournaments. Fights run in real time. Includes arcade fights, two \
players over the network, a map editor, a stats calculator and a community board server (vorlund-board).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link, as dpkg-shlibdeps reads them off the binaries; what is only loaded at
# run time (the SQLite driver, the fonts the screens ask for) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2, fonts-comic-neue")
include(CPack)
