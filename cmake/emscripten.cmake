# SPDX-License-Identifier: GPL-2.0-or-later
# The Emscripten build (included from CMakeLists.txt under emcmake):
#   boomvale_web   the browser page: site/ holds index.html, the page's
#                  scripts, boomvale.js, boomvale.wasm and the icon, a static
#                  folder any web server can serve; needs zlib built for
#                  WebAssembly (tools/wasm-png), as the recorder compresses
#   boomvale_node  the headless program for node (BOOMVALE_NODE_HEADLESS=ON,
#                  src/main_node.cpp),
#                  for comparing its runs with the native program's; needs
#                  libpng built for WebAssembly too
option(BOOMVALE_NODE_HEADLESS "Build the headless program for node" OFF)

# Exceptions carry the quit request and file errors through the game.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Everything but the PNG writer, which only the node program has. Both
# programs record a game when asked (BOOMVALE_RECORD), with zlib built for
# WebAssembly from Debian's sources (tools/wasm-png): Emscripten's own port
# of it cannot be downloaded here.
find_package(ZLIB REQUIRED)
file(GLOB RECORD_SOURCES CONFIGURE_DEPENDS src/platform/record/*.cpp)
set(SHARED_SOURCES ${PLATFORM_SOURCES} ${RECORD_SOURCES} ${GAME_SOURCES})
list(FILTER SHARED_SOURCES EXCLUDE REGEX "src/platform/snapshot\\.cpp$")
add_library(boomvale_game STATIC ${SHARED_SOURCES})
target_include_directories(boomvale_game PUBLIC src)
target_link_libraries(boomvale_game PUBLIC ZLIB::ZLIB)
if(BOOMVALE_BOUNDS_CHECKS)
  target_compile_definitions(boomvale_game PUBLIC BOOMVALE_BOUNDS_CHECKS=1)
endif()

set(SITE ${PROJECT_BINARY_DIR}/site)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(boomvale_web src/main_web.cpp ${WEB_SOURCES})
target_link_libraries(boomvale_web PRIVATE boomvale_game)
set_target_properties(boomvale_web PROPERTIES OUTPUT_NAME boomvale SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${SITE})
# The page starts the program itself (MODULARIZE: createBoomvale), with its
# arguments from the address; waits yield to the browser through Asyncify;
# the saved files live in IndexedDB (IDBFS), reached through FS.
target_link_options(boomvale_web PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createBoomvale
  -sASYNCIFY=1 -sASYNCIFY_IMPORTS=[boomvale_page_wait]
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV,ccall,addRunDependency,removeRunDependency]
  -sEXPORTED_FUNCTIONS=[_main,_boomvale_key,_boomvale_pointer,_boomvale_button,_boomvale_cursor_x,_boomvale_cursor_y,_boomvale_flush_recording])
# The page's own files beside the program.
set(PAGE_FILES index.html boomvale.css icon.svg boomvale-page.js screen-canvas.js speaker.js
  input.js touch-controls.js gamepad.js terminal.js storage.js recordings.js)
list(TRANSFORM PAGE_FILES PREPEND ${PROJECT_SOURCE_DIR}/web/)
add_custom_target(boomvale_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGE_FILES} ${SITE}
  DEPENDS ${PAGE_FILES} COMMENT "Copying the page into site/")
add_dependencies(boomvale_web boomvale_page)

if(BOOMVALE_NODE_HEADLESS)
  find_package(PNG REQUIRED)
  add_executable(boomvale_node src/main_node.cpp src/platform/snapshot.cpp)
  target_link_libraries(boomvale_node PRIVATE boomvale_game PNG::PNG)
  set_target_properties(boomvale_node PROPERTIES OUTPUT_NAME boomvale-node SUFFIX .js)
  # The real files and folders of the machine, the process's environment.
  target_link_options(boomvale_node PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    --pre-js ${PROJECT_SOURCE_DIR}/web/node/environment.js)
  set_target_properties(boomvale_node PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node/environment.js)
endif()
