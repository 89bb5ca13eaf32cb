# Run by CPack on the staged files, after the other scripts, before it packs
# them: every folder and every file that anyone may run gets mode 0755, every
# other file 0644, so that the package is the same whatever the umask of the
# build, of the checkout and of the scripts that wrote files here.
file(GLOB_RECURSE entries LIST_DIRECTORIES true
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}")
    set(executable TRUE)
  else()
    execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE status)
    string(COMPARE EQUAL "${status}" 0 executable)
  endif()
  if(executable)
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
         WORLD_READ)
  endif()
endforeach()
