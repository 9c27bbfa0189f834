# What `cmake --install` puts under the prefix:
#   bin/rinkvane                          the launcher: starts the game beside it
#   libexec/rinkvane/rinkvane             the game itself
#   share/rinkvane/                       the fourteen data files the game reads at start
#   share/applications/rinkvane.desktop   the desktop menu entry
#   share/icons/hicolor/NxN/apps/         the icon in four sizes
# The folders follow GNUInstallDirs, so a packager can move them as usual.

include(GNUInstallDirs)

set(RINKVANE_INSTALL_GAMEDIR "${CMAKE_INSTALL_LIBEXECDIR}/rinkvane")
set(RINKVANE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/rinkvane")

install(TARGETS rinkvane RUNTIME DESTINATION "${RINKVANE_INSTALL_GAMEDIR}")

# The game finds its data folder from its own folder, so that an install works wherever
# its prefix is moved or staged: it is told the folder it is installed in and the way
# from there to the data (the whole path where a packager gave the folders whole).
if(IS_ABSOLUTE "${RINKVANE_INSTALL_DATADIR}")
  set(RINKVANE_DATA_FROM_GAME "${RINKVANE_INSTALL_DATADIR}")
elseif(IS_ABSOLUTE "${RINKVANE_INSTALL_GAMEDIR}")
  set(RINKVANE_DATA_FROM_GAME "${CMAKE_INSTALL_PREFIX}/${RINKVANE_INSTALL_DATADIR}")
else()
  file(RELATIVE_PATH RINKVANE_DATA_FROM_GAME "/${RINKVANE_INSTALL_GAMEDIR}" "/${RINKVANE_INSTALL_DATADIR}")
endif()
set_property(
  SOURCE shell/app/DataLocation.cpp APPEND
  PROPERTY COMPILE_DEFINITIONS RINKVANE_GAME_FOLDER="${RINKVANE_INSTALL_GAMEDIR}"
                               RINKVANE_DATA_FROM_GAME="${RINKVANE_DATA_FROM_GAME}")

# The data files by the names the game reads them under, each of sim/DataFiles.h's
# lines `constexpr const char* Name = "file";`: data/ holds the icons' sources too, and
# the game needs these only.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/sim/DataFiles.h")
file(STRINGS "${PROJECT_SOURCE_DIR}/sim/DataFiles.h" RINKVANE_DATA_FILE_LINES REGEX "^constexpr const char\\* [A-Za-z]+ = \"[^\"]+\";")
set(RINKVANE_DATA_FILES "")
foreach(line IN LISTS RINKVANE_DATA_FILE_LINES)
  string(REGEX REPLACE ".*= \"([^\"]+)\";.*" "data/\\1" file "${line}")
  list(APPEND RINKVANE_DATA_FILES "${file}")
endforeach()
install(FILES ${RINKVANE_DATA_FILES} DESTINATION "${RINKVANE_INSTALL_DATADIR}")

foreach(size 48x48 64x64 128x128 256x256)
  install(FILES data/icons/${size}/rinkvane.png DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps")
endforeach()

# The launcher names the game by its way from the launcher's folder, and the desktop
# entry names the launcher by full path; the prefix is known for certain only when
# installing (`cmake --install --prefix` may change it), so both are written then.
install(CODE "
  set(RINKVANE_TEMPLATES \"${PROJECT_SOURCE_DIR}/tools\")
  set(RINKVANE_STAGING \"${PROJECT_BINARY_DIR}/install-staging\")
  set(RINKVANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(RINKVANE_GAMEDIR \"${RINKVANE_INSTALL_GAMEDIR}\")
  set(RINKVANE_APPSDIR \"${CMAKE_INSTALL_DATADIR}/applications\")
")
install(SCRIPT tools/InstallLauncher.cmake)
