# The two WebAssembly programs: the site a phone's browser plays, and the same game under node for
# check-levels. Both are src/app/main.cpp over brimoza_lib.
set(BRIMOZA_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web site is written")
set(WEB_PLATFORM ${CMAKE_SOURCE_DIR}/src/core/platform/web)
# The browser build finds its assets in the file system packed into brimoza.data.
target_compile_definitions(brimoza_lib PUBLIC BRIMOZA_ASSET_DIR="/assets")

# The site's assets: the game's, with the font cut down to the glyphs the game's texts use (the full
# font is most of the download, and the game shows only Latin and Cyrillic).
set(WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
set(WEB_ASSET_STAMP ${CMAKE_BINARY_DIR}/web-assets.stamp)
set(FONT_CHARACTERS ${CMAKE_BINARY_DIR}/font-characters.txt)
# Debian's fontTools is for Debian's python, whatever python3 comes first on PATH.
set(DEBIAN_PYTHON /usr/bin/python3)
execute_process(COMMAND ${DEBIAN_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE no_fonttools
  OUTPUT_QUIET ERROR_QUIET)
if(no_fonttools)
  message(FATAL_ERROR "${DEBIAN_PYTHON} cannot import fontTools: install the Debian package python3-fonttools")
endif()
add_custom_command(OUTPUT ${WEB_ASSET_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ASSETS}/fonts
  COMMAND node ${CMAKE_SOURCE_DIR}/web/font-characters.mjs ${CMAKE_SOURCE_DIR}/assets ${FONT_CHARACTERS}
  COMMAND ${DEBIAN_PYTHON} -m fontTools.subset ${DEJAVU_FONT} --text-file=${FONT_CHARACTERS}
          --output-file=${WEB_ASSETS}/fonts/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_ASSET_STAMP}
  DEPENDS ${BRIMOZA_ASSETS} ${DEJAVU_FONT} ${CMAKE_SOURCE_DIR}/web/font-characters.mjs)
add_custom_target(brimoza_web_assets DEPENDS ${WEB_ASSET_STAMP})

set(WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString)

add_executable(brimoza_site src/app/main.cpp)
target_link_libraries(brimoza_site PRIVATE brimoza_lib)
# The page's queries (src/app/web/PageQueries.cpp) are called from the page only, so they are named here.
target_link_options(brimoza_site PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_brimoza_state,_brimoza_aim_point,_brimoza_text
  "SHELL:--preload-file ${WEB_ASSETS}@/assets"
  "SHELL:--pre-js ${WEB_PLATFORM}/Storage.js" "SHELL:--pre-js ${WEB_PLATFORM}/AudioUnlock.js"
  "SHELL:--pre-js ${WEB_PLATFORM}/Drawing.js" "SHELL:--pre-js ${WEB_PLATFORM}/TouchCancel.js"
  "SHELL:--js-library ${WEB_PLATFORM}/PixelRatio.js")
# Linked into program/, from which the site assembly takes it under names of its content.
set_target_properties(brimoza_site PROPERTIES OUTPUT_NAME brimoza SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program
  LINK_DEPENDS "${WEB_PLATFORM}/Storage.js;${WEB_PLATFORM}/AudioUnlock.js;${WEB_PLATFORM}/Drawing.js;${WEB_PLATFORM}/TouchCancel.js;${WEB_PLATFORM}/PixelRatio.js;${WEB_ASSET_STAMP}")
add_dependencies(brimoza_site brimoza_web_assets)

# Under node the game sees the real file system and the environment, as the desktop game does.
add_executable(brimoza_node src/app/main.cpp)
target_link_libraries(brimoza_node PRIVATE brimoza_lib)
target_link_options(brimoza_node PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${WEB_PLATFORM}/NodeEnvironment.js")
set_target_properties(brimoza_node PROPERTIES OUTPUT_NAME brimoza-node SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINK_DEPENDS ${WEB_PLATFORM}/NodeEnvironment.js)

# The page, its manifest, icons and service worker around the program (web/assemble-site.mjs).
add_custom_target(brimoza_site_files ALL
  COMMAND node ${CMAKE_SOURCE_DIR}/web/assemble-site.mjs ${CMAKE_BINARY_DIR}/program ${BRIMOZA_SITE_DIR}
  DEPENDS brimoza_site)
