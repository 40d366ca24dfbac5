# Run by cmake --install (see main/CMakeLists.txt): writes the desktop entry
# with the program's installed path, which depends on the prefix given then.
# In: BREVANTA_DESKTOP_IN, BREVANTA_DESKTOP_OUT, BREVANTA_BINDIR.
set(BREVANTA_TRYEXEC "${CMAKE_INSTALL_PREFIX}/${BREVANTA_BINDIR}/Brevanta")
if(BREVANTA_TRYEXEC MATCHES "[\"`$\\\\%\n]")
  # These would need escaping twice over in Exec=; no sane prefix has them.
  message(FATAL_ERROR "The desktop entry cannot name ${BREVANTA_TRYEXEC}: choose a prefix without quotes, $, % or backslashes")
elseif(BREVANTA_TRYEXEC MATCHES "[^-A-Za-z0-9_./+]")
  # A space or another reserved character: Exec= takes the path quoted.
  set(BREVANTA_EXEC "\"${BREVANTA_TRYEXEC}\"")
else()
  set(BREVANTA_EXEC "${BREVANTA_TRYEXEC}")
endif()
configure_file("${BREVANTA_DESKTOP_IN}" "${BREVANTA_DESKTOP_OUT}" @ONLY)
