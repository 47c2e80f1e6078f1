# Runs the shipped binary on a three-second script and checks the trace.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/s.txt "wait 3\nquit\n")
# The save manager makes its pass key in the config folder on first run: not the user's.
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
execute_process(COMMAND ${SKYHUNT} play --headless --script ${WORK}/s.txt --trace ${WORK}/t.jsonl
                        --data-dir ${WORK}/data
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skyhunt exited with ${rc}")
endif()
file(STRINGS ${WORK}/t.jsonl lines REGEX "\"kind\": \"script\"")
list(GET lines -1 last)
if(NOT last MATCHES "^\\{\"frame\": 90, \"time\": 3.0, \"kind\": \"script\", \"line\": 2, \"ok\": true, \"message\": \"quit\"\\}$")
  message(FATAL_ERROR "unexpected quit line: ${last}")
endif()
