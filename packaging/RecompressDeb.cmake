# Run by CPack after it wrote the .deb: packs the installed files again with xz's x86 filter at
# its strongest preset, which CPack has no setting for; the game's machine code packs 10 % smaller
# and dpkg unpacks it as any .deb. Single-threaded, so the same files give the same bytes.
find_program(xz_program xz)
find_program(ar_program ar)
if(NOT xz_program OR NOT ar_program)
  message(WARNING "xz or ar is missing: the .deb keeps CPack's compression")
  return()
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(work "${deb}.members")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  execute_process(COMMAND "${ar_program}" t "${deb}" OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" members "${members}")
  string(REPLACE "\n" ";" members "${members}")
  if(NOT "data.tar.xz" IN_LIST members)
    message(FATAL_ERROR "${deb} has no data.tar.xz (members: ${members})")
  endif()
  execute_process(COMMAND "${ar_program}" x "${deb}" WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${xz_program}" -dc data.tar.xz
                  COMMAND "${xz_program}" --x86 --lzma2=preset=9e -T1 -c
                  OUTPUT_FILE data.tar.xz.new WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${work}/data.tar.xz.new" "${work}/data.tar.xz")
  # dpkg wants the members in their first order; D leaves out dates and owners.
  file(REMOVE "${deb}")
  execute_process(COMMAND "${ar_program}" rcD "${deb}" ${members} WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${work}")
endforeach()
