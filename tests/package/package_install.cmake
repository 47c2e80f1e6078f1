# Makes the .deb with cpack, unpacks it into a scratch root with dpkg -x and
# runs the unpacked game from there: --version, the content it finds by itself
# and a short headless hunt. Needs BUILD (the build folder), WORK and SCRIPT.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)

execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${WORK}/pkg
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs ${WORK}/pkg/*.deb)
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages (exit ${rc}):\n${out}")
endif()
execute_process(COMMAND dpkg -x ${debs} ${WORK}/root RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg -x failed: ${out}")
endif()

set(root ${WORK}/root/usr)
foreach(file bin/skyhunt share/applications/skyhunt.desktop share/icons/hicolor/256x256/apps/skyhunt.png
             share/icons/hicolor/48x48/apps/skyhunt.png share/skyhunt/content/scenes/ApplicationStartup.json
             share/skyhunt/content/resources/VersionInfo.json)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb --field ${debs} Package Depends OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Package: skyhunt\nDepends: .*libc6")
  message(FATAL_ERROR "unexpected package fields:\n${fields}")
endif()

# The unpacked game on its own: no content variable, run from elsewhere, the
# pass key and the save in the scratch folder.
set(run ${CMAKE_COMMAND} -E env --unset=SKYHUNT_CONTENT XDG_CONFIG_HOME=${WORK}/config XDG_DATA_HOME=${WORK}/data)
execute_process(COMMAND ${run} ${root}/bin/skyhunt --version WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE version ERROR_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^skyhunt [0-9]+\\.[0-9]+\\.[0-9]+ \\(build [0-9]+\\)")
  message(FATAL_ERROR "skyhunt --version (exit ${rc}): ${version}")
endif()
execute_process(COMMAND ${run} ${root}/bin/skyhunt play --help WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE help)
if(NOT help MATCHES "--content[^\n]*${WORK}/root/usr/share/skyhunt/content")
  message(FATAL_ERROR "the unpacked game does not default to its own content:\n${help}")
endif()
execute_process(COMMAND ${run} ${root}/bin/skyhunt play --headless --script ${SCRIPT} --trace ${WORK}/t.jsonl
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless hunt failed (exit ${rc}):\n${out}")
endif()
file(STRINGS ${WORK}/t.jsonl found REGEX "OnConstellationFound")
file(GLOB saves ${WORK}/data/skyhunt/Save/GameData.foo)
if(NOT found OR NOT saves)
  message(FATAL_ERROR "the hunt found nothing or saved nothing")
endif()
