# The page's program: skyhunt.js and skyhunt.wasm, with the content and the
# font preloaded as skyhunt.data; web/ has the page around them.
add_executable(skyhunt BrowserMain.cpp BrowserVenue.cpp Session.cpp)
target_link_libraries(skyhunt PRIVATE skygame skybackends)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(skyhunt PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_skyhunt_qr_found,_skyhunt_qr_stretched,_skyhunt_qr_done,_skyhunt_back
  # SDL's OpenGL ES 2 renderer on WebGL 1 (every phone's browser has it); the
  # software renderer on the canvas's 2D context where WebGL is refused.
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/engine/backend/browser/BrowserLibrary.js"
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
set_target_properties(skyhunt PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
# The link packs the content into skyhunt.data: a changed file links again.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET skyhunt APPEND PROPERTY LINK_DEPENDS ${WEB_CONTENT} ${WEB_FONT})
# The page around the program: its HTML, script and style sheet, copied on
# every build (a change to them needs no link). The service worker's source
# is not: scripts/web-offline.mjs writes it into the page with the build's id.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
list(FILTER WEB_PAGE_FILES EXCLUDE REGEX "/skyhunt-sw\\.js$")
add_custom_target(skyhunt_page_files ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_FILES} ${CMAKE_BINARY_DIR}/page)
add_dependencies(skyhunt_page_files skyhunt)
# The page's words, from the term tables (the link runs again when content changes).
add_custom_command(TARGET skyhunt POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DLOC_DIR=${PROJECT_SOURCE_DIR}/content/loc -DOUT=${CMAKE_BINARY_DIR}/page/skyhunt-words.js
          -P ${CMAKE_CURRENT_SOURCE_DIR}/PageWords.cmake)
