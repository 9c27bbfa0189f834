# Runs inside `cmake --install`: writes the launcher (with its way to the game) and the
# desktop entry (with the launcher's full path under the prefix of this install), then
# installs them. Install.cmake sets the RINKVANE_ folders.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# A folder from GNUInstallDirs is relative to the prefix unless the packager gave it whole.
function(rinkvane_full_path folder out)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "${prefix}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

rinkvane_full_path("${RINKVANE_BINDIR}" bindir)
rinkvane_full_path("${RINKVANE_GAMEDIR}" gamedir)
rinkvane_full_path("${RINKVANE_APPSDIR}" appsdir)

# The launcher finds the game from its own folder, so the install can be moved whole.
# It quotes the way in single quotes; a quote inside closes, escapes and reopens them.
file(RELATIVE_PATH game_from_bin "${bindir}" "${gamedir}/rinkvane")
string(REPLACE "'" "'\\''" RINKVANE_GAME_SH "${game_from_bin}")

# Exec takes the launcher's path as a word of a command line: quoted when it holds
# anything but plain path characters, with the characters that stay special inside the
# quotes escaped, and then every backslash doubled as for any string in the file.
set(exec "${bindir}/rinkvane")
string(REPLACE "%" "%%" exec "${exec}") # a lone % would start a field code
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" RINKVANE_EXEC_DESKTOP "${exec}")

# Staged per destination, so two installs from one build into two prefixes at once
# cannot hand each other their files.
string(MD5 key "$ENV{DESTDIR}${prefix}")
set(staging "${RINKVANE_STAGING}/${key}")
configure_file("${RINKVANE_TEMPLATES}/launcher.sh.in" "${staging}/rinkvane" @ONLY)
configure_file("${RINKVANE_TEMPLATES}/rinkvane.desktop.in" "${staging}/rinkvane.desktop" @ONLY)

# file(INSTALL) adds DESTDIR, reports each file and lists it in the install manifest.
file(INSTALL DESTINATION "${bindir}" TYPE PROGRAM FILES "${staging}/rinkvane")
file(INSTALL DESTINATION "${appsdir}" TYPE FILE FILES "${staging}/rinkvane.desktop")
