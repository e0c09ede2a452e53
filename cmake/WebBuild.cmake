# The web build: the same engine, SDK and game compiled to WebAssembly by emscripten, with the
# page's own front end (app/web) in place of the SDL one. See docs/web.md.

# nlohmann-json is header-only; the compiler gets a copy of Debian's headers rather than all of
# /usr/include, which holds the desktop's C library.
set(rb_web_include ${CMAKE_BINARY_DIR}/web-include)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "The web build needs nlohmann-json's headers (scripts/install-deps.sh installs them)")
endif()
file(COPY /usr/include/nlohmann DESTINATION ${rb_web_include})
add_library(rb_nlohmann_json INTERFACE)
target_include_directories(rb_nlohmann_json SYSTEM INTERFACE ${rb_web_include})
add_library(nlohmann_json::nlohmann_json ALIAS rb_nlohmann_json)

# The web compiler's library keeps coroutines under std::experimental (engine/core/coroutine.h),
# and the page's calls are written in JavaScript inside EM_ASM, whose $0 names -Wpedantic dislikes.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

set(RB_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
    "The font the page serves as its web font (the desktop draws with the same file)")

# railbuddies.js + railbuddies.wasm + railbuddies.data (the data folder, packed) beside the
# page's index.html and page.js, the art the browser draws, and the font.
function(rb_web_app)
  file(GLOB shared_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/lib/*.cpp)
  list(FILTER shared_sources EXCLUDE REGEX "/(sdl_[^/]*|commands|edit_command)\\.cpp$")
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  add_executable(railbuddies_web ${web_sources} ${shared_sources})
  target_link_libraries(railbuddies_web PRIVATE game sdk_startup engine_serial nlohmann_json::nlohmann_json)
  set_target_properties(railbuddies_web PROPERTIES OUTPUT_NAME railbuddies SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(railbuddies_web PRIVATE
    -sFETCH=1 -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_rb_pointer','_rb_back','_rb_focus','_rb_state','_rb_dump','_rb_saved_int','_rb_screen_point','_rb_world_point']"
    --preload-file ${CMAKE_SOURCE_DIR}/data@/data
    --exclude-file ${CMAKE_SOURCE_DIR}/data/art)
  # The page fetches the art itself, so the browser draws the pictures.
  add_custom_command(TARGET railbuddies_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_SOURCE_DIR}/app/web/page.js
            ${CMAKE_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/art ${CMAKE_BINARY_DIR}/art
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RB_WEB_FONT} ${CMAKE_BINARY_DIR}/font.ttf
    VERBATIM)
endfunction()
