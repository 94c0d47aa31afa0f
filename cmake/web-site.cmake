# How the browser build links, and the site folder it makes: the page, the game's script and wasm,
# and its data package (the ad configuration and the font), ready for any static host.
set(BIKERACE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "where the site is assembled")
set(_lib "${CMAKE_SOURCE_DIR}/src/platform/backend/web/library.js")
# A response file keeps the build tool from reading the library names' '$' as its own.
file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall,$bikeraceExports\n")
set_target_properties(bikerace PROPERTIES SUFFIX ".js" LINK_DEPENDS "${_lib}")
target_link_options(bikerace PRIVATE
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_bikerace_web_tilt,_bikerace_web_page_hidden,_bikerace_web_button_at,_bikerace_web_probe,_bikerace_web_layout
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,addRunDependency,removeRunDependency,UTF8ToString
  -lidbfs.js "--js-library=${_lib}"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets/Ad_Ids.json@/assets/Ad_Ids.json"
  "--preload-file=${BIKERACE_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")

file(GLOB _page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.png)
add_custom_command(TARGET bikerace POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory "${BIKERACE_WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE_DIR:bikerace>/bikerace.js"
          "$<TARGET_FILE_DIR:bikerace>/bikerace.wasm" "$<TARGET_FILE_DIR:bikerace>/bikerace.data"
          ${_page} "${BIKERACE_WEB_SITE}/"
  COMMENT "web site in ${BIKERACE_WEB_SITE}")
