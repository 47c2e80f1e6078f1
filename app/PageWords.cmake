# Writes the page's words (skyhunt-words.js) from the game's term tables, so
# the page's own messages are terms of content/loc/ like every other text:
# cmake -DLOC_DIR=content/loc -DOUT=page/skyhunt-words.js -P PageWords.cmake
file(GLOB tables ${LOC_DIR}/*.json)
set(body "")
foreach(table ${tables})
  get_filename_component(code ${table} NAME_WE)
  file(READ ${table} text)
  string(JSON terms GET "${text}" terms)
  string(APPEND body "  \"${code}\": ${terms},\n")
endforeach()
file(WRITE ${OUT} "// Made from content/loc/ when the page is built: the terms of each language.\nwindow.skyhuntWords = {\n${body}};\n")
