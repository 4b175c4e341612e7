# Debian keeps the programs of games in /usr/games; from there ../share/derlastor is still the
# resource folder the launcher looks for.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(RENAME "${usr}/bin" "${usr}/games")
