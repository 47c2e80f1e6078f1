# The browser build: engine, game and the page's main compiled with emscripten
# (emcmake cmake -DSKYHUNT_PLATFORM=browser, see scripts/web) against the
# libraries scripts/web-deps builds into a prefix. No command line, tests,
# benchmarks, web view helper, ZXing-C++ or OpenSSL here.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "SKYHUNT_PLATFORM=browser needs emscripten's toolchain: configure with emcmake cmake")
endif()
set(SKYHUNT_WEB_PREFIX "" CACHE PATH "The libraries built for the browser (scripts/web-deps prints it)")
if(NOT EXISTS "${SKYHUNT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SKYHUNT_WEB_PREFIX (${SKYHUNT_WEB_PREFIX}) holds no libraries: run scripts/web-deps")
endif()

# nlohmann-json parse errors are exceptions; emscripten turns them off by default.
# The routines' symmetric transfer between coroutines needs WebAssembly tail calls.
add_compile_options(-fexceptions -mtail-call)
# Its clang has coroutines only as std::experimental (engine/core/Coroutine.h falls back to them).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# nlohmann-json is header-only: its folder alone, not all of /usr/include.
set(WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${WEB_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_JSON_INCLUDE})
include_directories(SYSTEM ${WEB_JSON_INCLUDE})  # engine headers name json_fwd.hpp

# The prefix's static libraries.
foreach(lib SDL2 SDL2_ttf freetype png16 z jpeg mbedcrypto qrcodegencpp)
  add_library(web::${lib} STATIC IMPORTED)
  set_target_properties(web::${lib} PROPERTIES IMPORTED_LOCATION ${SKYHUNT_WEB_PREFIX}/lib/lib${lib}.a)
  target_include_directories(web::${lib} INTERFACE ${SKYHUNT_WEB_PREFIX}/include)
endforeach()
target_include_directories(web::SDL2 INTERFACE ${SKYHUNT_WEB_PREFIX}/include/SDL2)
target_link_libraries(web::SDL2_ttf INTERFACE web::freetype web::SDL2)
target_link_libraries(web::png16 INTERFACE web::z)

set(SKYHUNT_BROWSER ON)
add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(app)
