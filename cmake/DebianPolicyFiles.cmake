# Run by CPack on the staged packages before it builds them: what Debian
# asks of a package and `cmake --install` does not do (its tree is meant to
# be read in place): compressed manual pages and a changelog.gz per package.
file(GLOB pages "${CPACK_TEMPORARY_DIRECTORY}/*/usr/share/man/man1/*.1")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB docs "${CPACK_TEMPORARY_DIRECTORY}/*/usr/share/doc/*")
foreach(doc IN LISTS docs)
  file(COPY_FILE "${CPACK_VARN_CHANGELOG}" "${doc}/changelog")
  execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
