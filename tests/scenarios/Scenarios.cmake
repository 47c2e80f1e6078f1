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
