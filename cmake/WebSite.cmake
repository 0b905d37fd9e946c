# The two WebAssembly programs: the site a phone's browser plays, and the same game under node for
# check-levels. Both are src/app/main.cpp over brimoza_lib.
set(BRIMOZA_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web site is written")
set(WEB_PLATFORM ${CMAKE_SOURCE_DIR}/src/core/platform/web)
# The browser build finds its assets in the file system packed into brimoza.data.
target_compile_definitions(brimoza_lib PUBLIC BRIMOZA_ASSET_DIR="/assets")

set(WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString)

add_executable(brimoza_site src/app/main.cpp)
target_link_libraries(brimoza_site PRIVATE brimoza_lib)
# The page's queries (src/app/web/PageQueries.cpp) are called from the page only, so they are named here.
target_link_options(brimoza_site PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_brimoza_state,_brimoza_aim_point,_brimoza_text
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets"
  "SHELL:--pre-js ${WEB_PLATFORM}/Storage.js" "SHELL:--pre-js ${WEB_PLATFORM}/AudioUnlock.js"
  "SHELL:--pre-js ${WEB_PLATFORM}/Drawing.js" "SHELL:--pre-js ${WEB_PLATFORM}/TouchCancel.js"
  "SHELL:--js-library ${WEB_PLATFORM}/PixelRatio.js")
set_target_properties(brimoza_site PROPERTIES OUTPUT_NAME brimoza SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${BRIMOZA_SITE_DIR}
  LINK_DEPENDS "${WEB_PLATFORM}/Storage.js;${WEB_PLATFORM}/AudioUnlock.js;${WEB_PLATFORM}/Drawing.js;${WEB_PLATFORM}/TouchCancel.js;${WEB_PLATFORM}/PixelRatio.js;${ASSET_STAMP}")
add_dependencies(brimoza_site brimoza_assets)

# Under node the game sees the real file system and the environment, as the desktop game does.
add_executable(brimoza_node src/app/main.cpp)
target_link_libraries(brimoza_node PRIVATE brimoza_lib)
target_link_options(brimoza_node PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${WEB_PLATFORM}/NodeEnvironment.js")
set_target_properties(brimoza_node PROPERTIES OUTPUT_NAME brimoza-node SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINK_DEPENDS ${WEB_PLATFORM}/NodeEnvironment.js)

# The page, its manifest, icons and service worker around the program.
add_custom_target(brimoza_site_files ALL
  COMMAND ${CMAKE_COMMAND} -DWEB=${CMAKE_SOURCE_DIR}/web -DSITE=${BRIMOZA_SITE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteSite.cmake
  DEPENDS brimoza_site)
