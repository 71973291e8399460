# The 32-bit DLL exports its stdcall functions under their plain names
# (--kill-at), which the linker's own import library does not find: callers
# look for tarvik_new@0. From the linker's list of exports
# ("tarvik_new = tarvik_new@0 @N") this writes the list of the decorated
# names (tarvik.def, "tarvik_new@0 @N") and from it the import library with
# dlltool -k, which links the decorated names to the plain ones.
#   cmake -DDEF=... -DDLL_NAME=tarvik.dll -DIMPLIB=... -DDLLTOOL=... -P StdcallImports.cmake
file(STRINGS "${DEF}" lines)
set(out "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^( +)[A-Za-z_0-9]+ = ([A-Za-z_0-9]+@[0-9]+)( @[0-9]+)$" "\\1\\2\\3" line
                       "${line}")
  string(APPEND out "${line}\n")
endforeach()
file(WRITE "${DEF}" "${out}")
# dlltool names the library's members and symbols after the path it is
# given: a bare name, so that every build folder gives the same bytes.
get_filename_component(folder "${IMPLIB}" DIRECTORY)
get_filename_component(implib_name "${IMPLIB}" NAME)
execute_process(COMMAND "${DLLTOOL}" -k -d "${DEF}" -D "${DLL_NAME}" -l "${implib_name}"
                WORKING_DIRECTORY "${folder}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dlltool could not write ${IMPLIB}")
endif()
