# Draws every picture twice into separate folders and fails unless both runs
# wrote the same files with the same bytes: the art must not depend on the
# clock, on unseeded randomness or on memory nobody wrote. Each run gets the
# heap filled with its own byte (glibc's and AddressSanitizer's allocators),
# so an uninitialised byte reaching a file shows as a difference.
#   cmake -DARTGEN=<artgen> -DWORK=<scratch folder> -P determinism.cmake

set(fill_first 85)
set(fill_second 170)
foreach(run first second)
  file(REMOVE_RECURSE ${WORK}/${run})
  set(asan "$ENV{ASAN_OPTIONS}:max_malloc_fill_size=1073741824:malloc_fill_byte=${fill_${run}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MALLOC_PERTURB_=${fill_${run}} ASAN_OPTIONS=${asan}
                          ${ARTGEN} ${WORK}/${run}/art ${WORK}/${run}/graphics RESULT_VARIABLE rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MALLOC_PERTURB_=${fill_${run}} ASAN_OPTIONS=${asan}
                          ${ARTGEN} --icons ${WORK}/${run}/icons vorlund RESULT_VARIABLE icons_rc)
  if(NOT rc EQUAL 0 OR NOT icons_rc EQUAL 0)
    message(FATAL_ERROR "artgen failed on the ${run} run (${rc}, ${icons_rc})")
  endif()
endforeach()

file(GLOB_RECURSE first_files RELATIVE ${WORK}/first ${WORK}/first/*)
file(GLOB_RECURSE second_files RELATIVE ${WORK}/second ${WORK}/second/*)
list(SORT first_files)
list(SORT second_files)
if(NOT first_files STREQUAL second_files)
  message(FATAL_ERROR "the two runs wrote different files:\n${first_files}\n${second_files}")
endif()
list(LENGTH first_files count)
if(count LESS 55)
  message(FATAL_ERROR "only ${count} files were written")
endif()
foreach(f IN LISTS first_files)
  file(SHA256 ${WORK}/first/${f} a)
  file(SHA256 ${WORK}/second/${f} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK}/first ${WORK}/second)
