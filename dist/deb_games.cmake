# Run by CPack on the staged files of the Debian package: Debian keeps the
# programs of section games in /usr/games. The installed data folder is
# ../share/muruka2 from there as from bin/, so the program finds it alike.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/muruka2")
if(NOT staged)
  message(FATAL_ERROR "no staged bin/muruka2 in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${staged})
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(prefix ${bin} DIRECTORY)
  file(MAKE_DIRECTORY ${prefix}/games)
  file(RENAME ${program} ${prefix}/games/muruka2)
  file(GLOB rest ${bin}/*)
  if(NOT rest)
    file(REMOVE_RECURSE ${bin})
  endif()
endforeach()
