# Draws the help's pictures: runs the scenario driver over SCRIPT (its lines,
# each "shot" writing one picture that content/help.html shows) on copies of
# the books in BOOKS, offscreen, in OUT/work, with its settings, data and cache
# under OUT as well, so that no reader's files are read or touched.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/work ${OUT}/home)
file(COPY ${BOOKS}/ DESTINATION ${OUT}/work)
set(ENV{QT_QPA_PLATFORM} offscreen)
foreach(variable XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME HOME)
  set(ENV{${variable}} ${OUT}/home)
endforeach()
execute_process(COMMAND ${DRIVER} WORKING_DIRECTORY ${OUT}/work INPUT_FILE ${SCRIPT}
                OUTPUT_VARIABLE said ERROR_VARIABLE complained RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR said MATCHES "(^|\n)error ")
  message(FATAL_ERROR "The help's pictures could not be drawn:\n${said}\n${complained}")
endif()
