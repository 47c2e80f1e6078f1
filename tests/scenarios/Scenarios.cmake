# The scenario suite: every tests/scenarios/scripts/<name>.json is one CTest
# test, played through the shipped binary by run_scenario.py.
find_program(SKYHUNT_PYTHON3 python3 REQUIRED)
file(GLOB SKYHUNT_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scripts/*.json)
foreach(scenario ${SKYHUNT_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  add_test(NAME scenario_${name}
    COMMAND ${SKYHUNT_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/run_scenario.py --skyhunt $<TARGET_FILE:skyhunt>
            --scenario ${scenario} --work ${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}
            --content ${PROJECT_SOURCE_DIR}/content --fixtures ${CMAKE_CURRENT_LIST_DIR}/../data)
  set_tests_properties(scenario_${name} PROPERTIES LABELS scenario TIMEOUT 240)
endforeach()

# The runner itself: a failing step and a failing trace check are reported
# with the step, what was expected and what was seen.
foreach(pair "failing_step|step 3 `expect screen QuitPopUp` failed: "
             "failing_check|trace check 1 \\(before step 4 `quit`\\): expected exactly 2 record\\(s\\) like .*, saw 1")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 expected)
  add_test(NAME scenario_runner_${name}
    COMMAND ${SKYHUNT_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/run_scenario.py --skyhunt $<TARGET_FILE:skyhunt>
            --scenario ${CMAKE_CURRENT_LIST_DIR}/selftest/${name}.json --work ${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}
            --content ${PROJECT_SOURCE_DIR}/content)
  set_tests_properties(scenario_runner_${name} PROPERTIES LABELS scenario
                       PASS_REGULAR_EXPRESSION "FAILED ${name}, run 1 \\(${name}.txt\\), ${expected}")
endforeach()

# The sweep: a content whose HUD covers the hunt's buttons fails the run, naming the button.
set(covered_content ${CMAKE_CURRENT_BINARY_DIR}/scenarios/covered_button_content)
add_test(NAME scenario_runner_covered_button_content
  COMMAND ${SKYHUNT_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/selftest/cover_hunt_buttons.py ${PROJECT_SOURCE_DIR}/content ${covered_content})
set_tests_properties(scenario_runner_covered_button_content PROPERTIES LABELS scenario FIXTURES_SETUP covered_content)
add_test(NAME scenario_runner_covered_button
  COMMAND ${SKYHUNT_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/run_scenario.py --skyhunt $<TARGET_FILE:skyhunt>
          --scenario ${CMAKE_CURRENT_LIST_DIR}/selftest/covered_button.json --work ${CMAKE_CURRENT_BINARY_DIR}/scenarios/covered_button
          --content ${covered_content})
set_tests_properties(scenario_runner_covered_button PROPERTIES LABELS scenario FIXTURES_REQUIRED covered_content
  PASS_REGULAR_EXPRESSION "FAILED covered_button, run 2 \\(covered_button.txt\\): DadIvuvAR/Panel/BtnBack is shown and interactable, but a tap at its centre does not reach it .*covered by '[^']*/HUDCollectionMenu'")
