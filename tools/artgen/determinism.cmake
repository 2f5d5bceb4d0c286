# Draws every picture twice into separate folders and fails unless both runs
# wrote the same files with the same bytes: the art must not depend on the
# clock or on unseeded randomness.
#   cmake -DARTGEN=<artgen> -DWORK=<scratch folder> -P determinism.cmake

foreach(run first second)
  file(REMOVE_RECURSE ${WORK}/${run})
  execute_process(COMMAND ${ARTGEN} ${WORK}/${run}/art ${WORK}/${run}/graphics RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "artgen failed on the ${run} run (${rc})")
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
if(count LESS 48)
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
