# Run by CPack on the staged tree before it is packed: a Debian package carries its manual
# pages and its changelog compressed (gzip -9n: no name, no time, the same bytes each time).
foreach(staged IN LISTS CPACK_TEMPORARY_INSTALL_DIRECTORY)
  file(GLOB_RECURSE pages ${staged}/usr/share/man/*)
  foreach(page IN LISTS pages)
    if(NOT page MATCHES "\\.gz$")
      execute_process(COMMAND gzip -9n ${page} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
  set(changelog ${staged}/usr/share/doc/blimz/changelog)
  file(COPY_FILE ${CPACK_BLIMZ_CHANGELOG} ${changelog})
  execute_process(COMMAND gzip -9nf ${changelog} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
