# The game as a web page: quarvel.html with its .js, .wasm and .data in the
# build folder. The page's file system holds the package at /package, its
# data preloaded where the game looks for it, with the "installed" marker
# (the best score then lives in the player's data folder, which the page
# keeps in the browser's storage: page.js, which also runs main).
set(QUARVEL_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)
set_target_properties(quarvel PROPERTIES SUFFIX ".html")
target_sources(quarvel PRIVATE ${QUARVEL_WEB_DIR}/PageLeave.cpp)
target_link_options(quarvel PRIVATE
  "SHELL:--shell-file ${QUARVEL_WEB_DIR}/shell.html"
  "SHELL:--pre-js ${QUARVEL_WEB_DIR}/page.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/package/Contents/Resources/data"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/packaging/installed@/package/Contents/Resources/installed"
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall)
set_property(TARGET quarvel APPEND PROPERTY LINK_DEPENDS
  ${QUARVEL_WEB_DIR}/shell.html ${QUARVEL_WEB_DIR}/page.js ${QUARVEL_DATA})
