# Read by cpack for a cross build: dpkg-shlibdeps looks up the libraries' packages in the
# sysroot's dpkg database instead of this machine's.
if(CPACK_BLIMZ_DPKG_ADMINDIR)
  set(ENV{DPKG_ADMINDIR} ${CPACK_BLIMZ_DPKG_ADMINDIR})
endif()
