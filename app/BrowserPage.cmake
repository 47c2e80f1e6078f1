# The page's program: skyhunt.js and skyhunt.wasm, with the content and the
# font preloaded as skyhunt.data, beside the page of web/.
add_executable(skyhunt BrowserMain.cpp)
target_link_libraries(skyhunt PRIVATE skygame skybrowser)
