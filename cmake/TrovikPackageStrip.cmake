# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after the programs are installed into its staging folder: strips the .comment
# and .note sections (compiler identification) as Debian's own packages are stripped, which
# CPack's plain strip keeps.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_TROVIK_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed on ${program}")
  endif()
endforeach()
