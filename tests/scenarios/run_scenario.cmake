# Runs one scenario on a fresh data folder: ctest calls it with -DGAME (the game), -DSCRIPT (the
# scenario file) and -DWORK (a folder of its own, emptied first). A line "# replay FILE: TEXT" plays
# the replay the scenario saved as FILE again with `brimoza replay`, which must reproduce it and print
# TEXT.
foreach(required GAME SCRIPT WORK)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "run_scenario.cmake needs -D${required}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

# The privacy dialog would stand in front of every scenario's first tap; a scenario about the advert
# defaults says so on its first line and gets the shipped ads.json instead.
file(READ "${SCRIPT}" script_text)
string(REGEX MATCH "^[^\r\n]*" first_line "${script_text}")
string(STRIP "${first_line}" first_line)
if(NOT first_line STREQUAL "# keep-ads-defaults")
  file(WRITE "${WORK}/data/ads.json" "{\"privacyDialog\": false}\n")
endif()

execute_process(
  COMMAND "${GAME}" --headless --data-dir "${WORK}/data" --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

# Printed as it is: an error message would rewrap the game's report into paragraphs.
message(NOTICE "${output}")
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "Scenario ${SCRIPT} failed with exit code ${exit_code}; the game's output is above")
endif()

string(REGEX MATCHALL "(^|\n)# replay [^\n]*" replay_lines "${script_text}")
foreach(line ${replay_lines})
  string(REGEX REPLACE "^\n?# replay ([^:]+): (.*)$" "\\1" file "${line}")
  string(REGEX REPLACE "^\n?# replay ([^:]+): (.*)$" "\\2" expected "${line}")
  execute_process(
    COMMAND "${GAME}" replay "${file}"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  message(NOTICE "${output}")
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "brimoza replay ${file} failed with exit code ${exit_code}; its output is above")
  endif()
  string(FIND "${output}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "brimoza replay ${file} did not print: ${expected}")
  endif()
endforeach()
