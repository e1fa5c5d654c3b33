# The browser build's page: build/web holds index.html (the game linked into web/shell.html),
# index.js, index.wasm, index.data (the content, packed) and every other file of web/ as it is.
set(HALVEX_WEB_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the browser build's page goes")
set(web_src ${PROJECT_SOURCE_DIR}/web)
set(web_content ${CMAKE_CURRENT_BINARY_DIR}/web-content)

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${web_content}.stamp
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/web_content.py ${PROJECT_SOURCE_DIR}/content ${web_content}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_content}.stamp
  DEPENDS ${content_files} ${CMAKE_CURRENT_SOURCE_DIR}/web/web_content.py
  COMMENT "Content for the browser build")

file(GLOB_RECURSE page_files CONFIGURE_DEPENDS RELATIVE ${web_src} ${web_src}/*)
list(REMOVE_ITEM page_files shell.html)
set(page_copies "")
foreach(f IN LISTS page_files)
  add_custom_command(OUTPUT ${HALVEX_WEB_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_src}/${f} ${HALVEX_WEB_DIR}/${f} DEPENDS ${web_src}/${f})
  list(APPEND page_copies ${HALVEX_WEB_DIR}/${f})
endforeach()
add_custom_target(halvex_page ALL DEPENDS ${web_content}.stamp ${page_copies})
add_dependencies(halvex halvex_page)

set(pre_js ${CMAKE_CURRENT_SOURCE_DIR}/web/halvex-pre.js)
set_target_properties(halvex PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${HALVEX_WEB_DIR}
                      LINK_DEPENDS "${web_src}/shell.html;${pre_js};${web_content}.stamp")
target_link_options(halvex PRIVATE
  "SHELL:--shell-file ${web_src}/shell.html" "SHELL:--pre-js ${pre_js}"
  "SHELL:--preload-file ${web_content}@/content"
  # The UI font, packed at the path the renderer reads it from (fonts-dejavu-core).
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  # -sMINIFY_HTML=0: Debian's emscripten cannot start its HTML minifier.
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_halvex_dump,_halvex_persistence_done
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,allocateUTF8,FS
  # SDL2's audio calls these JS functions; emscripten 3.1.6 has them but links them only when
  # asked (a file, as their names begin with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json)

# Last, whatever else changed: the service worker learns the build's files and their hashes.
add_custom_target(halvex_web_stamp ALL COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/web-stamp ${HALVEX_WEB_DIR} VERBATIM)
add_dependencies(halvex_web_stamp halvex halvex_page)
