# Run by CPack on the staged packages before it builds them: what Debian
# asks of a package and `cmake --install` does not do (its tree is meant to
# be read in place): compressed manual pages, a changelog.gz per package,
# binaries without the sections strip leaves, and the library's shlibs line.
# Each component is staged in a folder of its own below
# CPACK_TEMPORARY_DIRECTORY.
file(GLOB pages "${CPACK_TEMPORARY_DIRECTORY}/*/usr/share/man/man1/*.1")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB docs "${CPACK_TEMPORARY_DIRECTORY}/*/usr/share/doc/*")
foreach(doc IN LISTS docs)
  configure_file("${CPACK_VARN_CHANGELOG_TEMPLATE}" "${doc}/changelog" @ONLY)
  execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# As dh_strip does: the comment and note sections are of no use at run time.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/*")
file(GLOB_RECURSE libraries "${CPACK_TEMPORARY_DIRECTORY}/*/usr/lib/*.so.*.*")
foreach(binary IN LISTS programs libraries)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(library IN LISTS libraries)
  execute_process(COMMAND strip --strip-unneeded "${library}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The shlibs line of the library's package, and the same line for
# dpkg-shlibdeps while it looks at the programs' packages (the debian folder
# is CPack's scratch folder for it, removed before a package with programs
# is built).
set(shlibs "${CPACK_VARN_SHLIBS_ENTRY} (>= ${CPACK_PACKAGE_VERSION})\n")
file(WRITE "${CPACK_VARN_SHLIBS_FILE}" "${shlibs}")
file(GLOB program_folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin")
foreach(folder IN LISTS program_folders)
  file(WRITE "${folder}/../../debian/shlibs.local" "${shlibs}")
endforeach()
